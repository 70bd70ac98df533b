/*
 * Turns the two guide JSON texts into one GuideTexts value: help topics come from the `topics`
 * array of the first, and the welcome step, the first tour, the story steps and the per-section
 * step lists come from the second. A missing key reads as an empty string, false or an empty
 * array, so a malformed text gives empty fields rather than an error. builtinGuideTexts parses the
 * compiled-in resources on its first call and hands out that same object afterwards.
 */
#include "panels/guide/guide_texts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace caelora {

namespace {
StepText stepOf(const QJsonObject& o) {
    StepText s;
    s.t = o.value("t").toString();
    s.b = o.value("b").toString();
    s.hl = o.value("hl").toString();
    s.travel = o.value("travel").toString();
    s.wheel = o.value("wheel").toBool();
    return s;
}

std::vector<StepText> stepsOf(const QJsonValue& v) {
    std::vector<StepText> out;
    for (const QJsonValue& s : v.toArray()) out.push_back(stepOf(s.toObject()));
    return out;
}

// A resource that will not open yields an empty byte array, which parses to an empty object, so
// every list drawn from it comes out empty.
QByteArray resource(const char* path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

GuideTexts parseGuideTexts(const QByteArray& helpJson, const QByteArray& toursJson) {
    GuideTexts g;
    for (const QJsonValue& v : QJsonDocument::fromJson(helpJson).object().value("topics").toArray()) {
        const QJsonObject o = v.toObject();
        HelpTopic h;
        h.id = o.value("id").toString();
        h.sec = o.value("sec").toString();
        h.hl = o.value("hl").toString();
        h.tour = o.value("tour").toString();
        h.t = o.value("t").toString();
        h.line = o.value("line").toString();
        h.what = o.value("what").toString();
        h.real = o.value("real").toString();
        for (const QJsonValue& s : o.value("how").toArray()) h.how << s.toString();
        // A topic with no id or no title is dropped; the others keep their array order, which is
        // also the order of the Guide's list.
        if (!h.id.isEmpty() && !h.t.isEmpty()) g.help.push_back(std::move(h));
    }
    const QJsonObject tours = QJsonDocument::fromJson(toursJson).object();
    g.welcome = stepOf(tours.value("welcome").toObject());
    g.tour = stepsOf(tours.value("tour"));
    g.story = stepsOf(tours.value("story"));
    const QJsonObject secs = tours.value("sections").toObject();
    for (auto it = secs.begin(); it != secs.end(); ++it) g.sections[it.key()] = stepsOf(it.value());
    return g;
}

const GuideTexts& builtinGuideTexts() {
    static const GuideTexts g = parseGuideTexts(resource(":/content/guide/help.json"), resource(":/content/guide/tours.json"));
    return g;
}

} // namespace caelora
