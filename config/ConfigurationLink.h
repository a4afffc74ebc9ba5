#pragma once

// A configuration in a web address: the fragment "c=1." followed by the configuration's
// differences from a window just started (a JSON merge patch of the file, each timer's record
// taken from the record a started window has), as compact JSON in URL-safe base64. "1" is the
// version of this form; a later form gets a new number, so every link written keeps opening.

#include <string>
#include <string_view>

#include "config/Configuration.h"

namespace tw::config {

// The page every link opens, and the name of the fragment's part that holds the configuration.
inline constexpr std::string_view kLinkPage = "tickwright.html";
inline constexpr std::string_view kLinkKey = "c=";

// "c=1.eyJ..." for the configuration.
std::string WriteConfigurationLink(const Configuration& configuration);

// The configuration of an address ("tickwright.html#c=1...."), of its fragment ("#c=1....") or
// of the fragment's value alone ("1...."), refused with the reason as a file is: a malformed
// link, an unknown form, or a configuration the file format refuses.
ReadResult ReadConfigurationLink(std::string_view link);

// The file a window just started would save, which a link's differences are taken from.
const std::string& StartConfigurationText();

}  // namespace tw::config
