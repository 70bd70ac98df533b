// The Guide's topics and the tours' step texts, read from content/guide (help.json, tours.json)
// as compiled into the program. A text that does not read gives empty lists: the Guide then
// shows no topics and no tour is offered, and nothing else changes.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace caelora {

struct HelpTopic {
    QString id, sec, hl, tour;  // sec: the section it explains; hl: an element; tour: a walkthrough key
    QString t, line, what, real;
    QStringList how;
};

struct StepText {
    QString t, b;
    QString hl;          // the element pointed at (walkthroughs)
    QString travel;      // the body while the time travel is on (first tour, step 2)
    bool wheel = false;  // the step switches to the Wheel
};

struct GuideTexts {
    std::vector<HelpTopic> help;
    StepText welcome;
    std::vector<StepText> tour, story;
    std::map<QString, std::vector<StepText>> sections;  // by section key
};

GuideTexts parseGuideTexts(const QByteArray& helpJson, const QByteArray& toursJson);
const GuideTexts& builtinGuideTexts();

} // namespace caelora
