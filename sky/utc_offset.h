// An offset from UTC as the "Hours from UTC" field and the date block show it: hours and
// minutes with a true minus sign ("+5:30", "−4:00", "+2:21" for Jerusalem's Sun time). The
// field also reads seconds ("−0:00:31").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace caelora {

// Hours east of UTC as "+h:mm" to the nearest minute; the sign is "+" or U+2212.
std::string formatUtcOffset(double hours);

// Reads "+5:30", "-4", "−0:00:31", "5.75" or " 9 ": an optional sign (+, -, U+2212), then
// decimal hours or h:mm[:ss] with minutes and seconds below 60. Nothing for anything else.
std::optional<double> parseUtcOffset(std::string_view text);

} // namespace caelora
