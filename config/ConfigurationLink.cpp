#include "config/ConfigurationLink.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tw::config {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFormVersion = "1.";
// The file format nests three objects deep.
constexpr int kMaxDepth = 8;

// What a window just started saves (a test holds it to the window): a link stores only what
// differs from it, and since old links must keep their meaning, it never changes for form 1.
constexpr std::string_view kStartConfiguration = R"({
  "format": "tickwright-configuration",
  "version": 1,
  "device": "Any PIC16",
  "oscillator": "4",
  "fosc4": false,
  "series": 16,
  "timer": 0,
  "mode": 8,
  "prescaler": "1:1",
  "postscaler": "1:1",
  "preload": 0,
  "tmr0Adjust": false,
  "pr2Adjust": false,
  "isrTimeout": "0",
  "isrOverhead": "0",
  "units": {
    "oscillator": "MHz",
    "clock": "MHz",
    "timerClock": "Hz",
    "cycle": "ns",
    "period": "ns",
    "frequency": "Hz"
  },
  "language": "mikroBasic",
  "search": {
    "period": "0",
    "frequency": "0",
    "useScalerValues": false
  },
  "candidates": {
    "rankByChip": false
  },
  "otherTimers": {
    "Timer1": {
      "prescaler": "1:1",
      "isrTimeout": "0",
      "isrOverhead": "0",
      "preload": 0,
      "fosc4": false
    },
    "Timer2": {
      "prescaler": "1:1",
      "postscaler": "1:1",
      "isrTimeout": "0",
      "isrOverhead": "0",
      "pr2Adjust": false,
      "preload": 0
    },
    "Timer3": {
      "prescaler": "1:1",
      "isrTimeout": "0",
      "isrOverhead": "0",
      "preload": 0,
      "fosc4": false
    }
  }
}
)";

// What a timer's record holds in a window just started, for the timers whose records the start
// file does not have (the shown Timer0, and Timer4..Timer6 of the devices that have them): a link
// then stores such a record by its differences too, as {} when there are none.
constexpr std::string_view kStartRecords = R"({
  "Timer0": {"mode": 8, "prescaler": "1:1", "isrTimeout": "0", "isrOverhead": "0",
             "tmr0Adjust": false, "preload": 0, "fosc4": false},
  "Timer4": {"prescaler": "1:1", "postscaler": "1:1", "isrTimeout": "0", "isrOverhead": "0",
             "pr2Adjust": false, "preload": 0},
  "Timer5": {"prescaler": "1:1", "isrTimeout": "0", "isrOverhead": "0", "preload": 0,
             "fosc4": false},
  "Timer6": {"prescaler": "1:1", "postscaler": "1:1", "isrTimeout": "0", "isrOverhead": "0",
             "pr2Adjust": false, "preload": 0}
})";

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// URL-safe base64 without padding: nothing in it needs escaping in an address.
std::string Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(buffer >> bits) & 0x3F];
    }
  }
  if (bits > 0) {
    out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
  }
  return out;
}

// std::nullopt for a character outside the alphabet or a length no encoding has.
std::optional<std::string> Decode(std::string_view text) {
  if (text.size() % 4 == 1) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) {
      return std::nullopt;
    }
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// The members of `wanted` that differ from `base`, nested as the objects are; a member of
// `base` that `wanted` lacks is null (a JSON merge patch, RFC 7396).
Json Difference(const Json& base, const Json& wanted) {
  Json patch = Json::object();
  for (const auto& [key, value] : wanted.items()) {
    const auto old = base.find(key);
    if (old == base.end()) {
      patch[key] = value;
    } else if (value.is_object() && old->is_object()) {
      Json inner = Difference(*old, value);
      if (!inner.empty()) {
        patch[key] = std::move(inner);
      }
    } else if (*old != value) {
      patch[key] = value;
    }
  }
  for (const auto& [key, value] : base.items()) {
    if (!wanted.contains(key)) {
      patch[key] = nullptr;
    }
  }
  return patch;
}

ReadResult Refused(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

}  // namespace

const std::string& StartConfigurationText() {
  static const std::string text(kStartConfiguration);
  return text;
}

std::string WriteConfigurationLink(const Configuration& configuration) {
  Json base = Json::parse(kStartConfiguration);
  const Json wanted = Json::parse(WriteConfiguration(configuration));
  // The records the start file lacks are taken from their start records where the configuration
  // has them, and left out where it has not.
  const Json records = Json::parse(kStartRecords);
  Json& baseTimers = base["otherTimers"];
  const Json& wantedTimers = wanted["otherTimers"];
  std::vector<std::string> added;
  for (const auto& [timer, record] : records.items()) {
    if (!baseTimers.contains(timer) && wantedTimers.contains(timer)) {
      baseTimers[timer] = record;
      added.push_back(timer);
    }
  }
  Json patch = Difference(base, wanted);
  for (const std::string& timer : added) {
    if (!patch["otherTimers"].contains(timer)) {
      patch["otherTimers"][timer] = Json::object();
    }
  }
  return std::string(kLinkKey) + std::string(kFormVersion) + Encode(patch.dump());
}

ReadResult ReadConfigurationLink(std::string_view link) {
  // The file reader's limit of 1 MiB, in base64 and with room to spare.
  constexpr std::size_t kMaxLinkSize = 2 << 20;
  if (link.size() > kMaxLinkSize) {
    return Refused("it is too long for a Tickwright link (more than 2 MiB)");
  }
  if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) {
    link.remove_prefix(hash + 1);
  }
  if (link.starts_with(kLinkKey)) {
    link.remove_prefix(kLinkKey.size());
  }
  const std::size_t point = link.find('.');
  const std::string_view form = link.substr(0, point);
  // A form number is a few digits; anything else is no link of ours, and is not repeated.
  if (point == std::string_view::npos || form.empty() || form.size() > 9 ||
      form.find_first_not_of("0123456789") != std::string_view::npos) {
    return Refused("it is not a Tickwright link (no form number)");
  }
  if (link.substr(0, point + 1) != kFormVersion) {
    return Refused("it is a link of form " + std::string(link.substr(0, point)) +
                   ", which this Tickwright cannot read (it reads form 1)");
  }
  const std::optional<std::string> patchText = Decode(link.substr(point + 1));
  if (!patchText) {
    return Refused("it is not a Tickwright link (the configuration is not URL-safe base64)");
  }
  // Size is the file reader's to judge once the patch is laid over the start; depth is judged
  // here, before laying it over walks it.
  bool tooDeep = false;
  const Json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                        Json&) {
    tooDeep = tooDeep || depth > kMaxDepth;
    return !tooDeep;
  };
  Json patch;
  try {
    patch = Json::parse(*patchText, limitDepth);
  } catch (const Json::out_of_range&) {
    // 406: a number beyond the range of a double.
    return Refused("it is not a Tickwright link (the configuration holds a number out of range)");
  } catch (const Json::exception&) {
    return Refused("it is not a Tickwright link (the configuration is not JSON)");
  }
  if (tooDeep) {
    return Refused("it is not a Tickwright link (the configuration is nested too deeply)");
  }
  // A key given twice would be read as its last.
  if (std::string problem = JsonTextProblem(*patchText); !problem.empty()) {
    return Refused("it is not a Tickwright link (the configuration: " + problem + ")");
  }
  if (!patch.is_object()) {
    return Refused("it is not a Tickwright link (the configuration is no JSON object)");
  }
  Json whole = Json::parse(kStartConfiguration);
  const auto timers = patch.find("otherTimers");
  if (timers != patch.end() && timers->is_object()) {
    const Json records = Json::parse(kStartRecords);
    for (const auto& [timer, record] : records.items()) {
      if (!whole["otherTimers"].contains(timer) && timers->contains(timer) &&
          (*timers)[timer].is_object()) {
        whole["otherTimers"][timer] = record;
      }
    }
  }
  whole.merge_patch(patch);
  return ReadConfiguration(whole.dump());
}

}  // namespace tw::config
