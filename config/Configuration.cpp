#include "config/Configuration.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <span>
#include <vector>

#include "core/ShownText.h"
#include "core/Units.h"
#include "output/LanguageTokens.h"
#include "timers/TimerCatalogue.h"
#include "timers/TimerSettingsMemory.h"

namespace tw::config {

namespace {

// Written in the order the window shows its inputs; read into a sorted object, whose look-ups
// stay fast however many keys a file holds.
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;
using core::ShownQuoted;
using timers::SettingSlot;

// A file larger than this is no configuration; reading stops before it can cost memory.
constexpr std::size_t kMaxTextSize = 1 << 20;
// The format nests three objects deep; anything much deeper is not worth keeping in memory.
constexpr int kMaxDepth = 8;

// The largest register; whether the shown timer's register holds it, the window says.
constexpr long kMaxPreload = 65535;

constexpr std::array<std::string_view, 3> kFrequencyUnits = {"Hz", "kHz", "MHz"};
constexpr std::array<std::string_view, 4> kTimeUnits = {"ns", core::kMicroSeconds, "ms", "s"};
constexpr std::array<std::string_view, 2> kCycleUnits = {"ns", core::kMicroSeconds};

// The key of each slot of a timer's record.
struct SlotKey {
  SettingSlot slot;
  std::string_view key;
};
constexpr std::array<SlotKey, 9> kSlotKeys = {{
    {SettingSlot::CounterMode, "mode"},
    {SettingSlot::PrescalerPosition, "prescaler"},
    {SettingSlot::PostscalerPosition, "postscaler"},
    {SettingSlot::TimeoutText, "isrTimeout"},
    {SettingSlot::OverheadText, "isrOverhead"},
    {SettingSlot::Tmr0Adjust, "tmr0Adjust"},
    {SettingSlot::Pr2Adjust, "pr2Adjust"},
    {SettingSlot::Preload, "preload"},
    {SettingSlot::FoscDiv4, "fosc4"},
}};

std::string_view KeyOf(SettingSlot slot) {
  for (const SlotKey& entry : kSlotKeys) {
    if (entry.slot == slot) {
      return entry.key;
    }
  }
  return {};
}

std::vector<std::string_view> LanguageNames() {
  std::vector<std::string_view> names;
  for (const output::LanguageEntry& language : output::kLanguages) {
    names.push_back(language.name);
  }
  return names;
}

// ---- writing ----

Json RecordJson(int timer, const RememberedTimer& record) {
  Json json = Json::object();
  for (SettingSlot slot : timers::RecordLayout(timer)) {
    const std::string key(KeyOf(slot));
    switch (slot) {
      case SettingSlot::CounterMode:
        json[key] = record.mode;
        break;
      case SettingSlot::PrescalerPosition:
        json[key] = record.prescaler;
        break;
      case SettingSlot::PostscalerPosition:
        json[key] = record.postscaler;
        break;
      case SettingSlot::TimeoutText:
        json[key] = record.isrTimeout;
        break;
      case SettingSlot::OverheadText:
        json[key] = record.isrOverhead;
        break;
      case SettingSlot::Tmr0Adjust:
        json[key] = record.tmr0Adjust;
        break;
      case SettingSlot::Pr2Adjust:
        json[key] = record.pr2Adjust;
        break;
      case SettingSlot::Preload:
        json[key] = record.preload;
        break;
      case SettingSlot::FoscDiv4:
        json[key] = record.fosc4;
        break;
    }
  }
  return json;
}

Json ConfigurationJson(const Configuration& c) {
  Json json = Json::object();
  json["format"] = kFormatName;
  json["version"] = kFormatVersion;
  json["device"] = c.device;
  json["oscillator"] = c.oscillator;
  json["fosc4"] = c.fosc4;
  json["series"] = c.series;
  json["timer"] = c.timer;
  json["mode"] = c.mode;
  json["prescaler"] = c.prescaler;
  json["postscaler"] = c.postscaler;
  json["preload"] = c.preload;
  json["tmr0Adjust"] = c.tmr0Adjust;
  json["pr2Adjust"] = c.pr2Adjust;
  json["isrTimeout"] = c.isrTimeout;
  json["isrOverhead"] = c.isrOverhead;
  json["units"] = {{"oscillator", c.units.oscillator}, {"clock", c.units.clock},
                   {"timerClock", c.units.timerClock}, {"cycle", c.units.cycle},
                   {"period", c.units.period},         {"frequency", c.units.frequency}};
  json["language"] = c.language;
  json["search"] = {{"period", c.wantedPeriod},
                    {"frequency", c.wantedFrequency},
                    {"useScalerValues", c.useScalerValues}};
  json["candidates"] = {{"rankByChip", c.rankByChip}};
  Json& others = json["otherTimers"] = Json::object();
  for (int timer = 0; timer < static_cast<int>(c.otherTimers.size()); ++timer) {
    if (const std::optional<RememberedTimer>& record = c.otherTimers[timer]) {
      others[TimerName(timer)] = RecordJson(timer, *record);
    }
  }
  return json;
}

// A value as a message shows it: a text in quotes, escaped and cut as every outside text is.
template <class J>
std::string Shown(const J& value) {
  if (value.is_string()) {
    return ShownQuoted(value.template get_ref<const std::string&>());
  }
  return core::ShownArgument(value.dump(-1, ' ', false, J::error_handler_t::replace));
}

// ---- reading ----

// Reads the members of one object, each by its kind, and remembers the first problem; the
// object's keys must be exactly the ones read.
class ObjectReader {
 public:
  ObjectReader(const ReadJson& object, std::string path, std::string& problem)
      : object_(object), path_(std::move(path)), problem_(problem) {}

  const ReadJson* Member(std::string_view key) {
    keys_.emplace_back(key);
    if (!problem_.empty()) {
      return nullptr;
    }
    const auto it = object_.find(key);
    if (it == object_.end()) {
      Fail(key, "is missing");
      return nullptr;
    }
    return &*it;
  }

  void Text(std::string_view key, std::string& out) {
    if (const ReadJson* value = Member(key)) {
      if (!value->is_string()) {
        Fail(key, "must be a text");
        return;
      }
      out = value->get<std::string>();
    }
  }

  // A text that must be one of `allowed`.
  void Choice(std::string_view key, std::span<const std::string_view> allowed, std::string& out) {
    std::string text;
    Text(key, text);
    if (!problem_.empty()) {
      return;
    }
    if (std::find(allowed.begin(), allowed.end(), text) == allowed.end()) {
      std::string list;
      for (std::string_view entry : allowed) {
        list += list.empty() ? "" : ", ";
        list += ShownQuoted(entry);
      }
      Fail(key, ShownQuoted(text) + " is not one of " + list);
      return;
    }
    out = text;
  }

  void Bool(std::string_view key, bool& out) {
    if (const ReadJson* value = Member(key)) {
      if (!value->is_boolean()) {
        Fail(key, "must be true or false");
        return;
      }
      out = value->get<bool>();
    }
  }

  template <class T>
  void Integer(std::string_view key, long min, long max, T& out) {
    if (const ReadJson* value = Member(key)) {
      if (!value->is_number_integer()) {
        Fail(key, "must be a whole number");
        return;
      }
      // Positive numbers come as unsigned; anything beyond 2^40 is out of every range here.
      const long long number = value->is_number_unsigned()
                                   ? static_cast<long long>(std::min<unsigned long long>(
                                         value->get<unsigned long long>(), 1ULL << 40))
                                   : value->get<long long>();
      if (number < min || number > max) {
        Fail(key, "must be " + std::to_string(min) + ".." + std::to_string(max));
        return;
      }
      out = static_cast<T>(number);
    }
  }

  // A whole number that must be one of two.
  void Either(std::string_view key, int first, int second, int& out) {
    if (const ReadJson* value = Member(key)) {
      if (!value->is_number_integer() || (*value != first && *value != second)) {
        Fail(key, "must be " + std::to_string(first) + " or " + std::to_string(second));
        return;
      }
      out = value->get<int>();
    }
  }

  const ReadJson* Object(std::string_view key) {
    const ReadJson* value = Member(key);
    if (value != nullptr && !value->is_object()) {
      Fail(key, "must be an object");
      return nullptr;
    }
    return value;
  }

  // A key nobody read is one this version does not know.
  void RefuseOtherKeys() {
    if (!problem_.empty()) {
      return;
    }
    for (const auto& [key, value] : object_.items()) {
      if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) {
        problem_ = "unknown key " + ShownQuoted(Where(key));
        return;
      }
    }
  }

  void Fail(std::string_view key, const std::string& why) {
    if (problem_.empty()) {
      problem_ = ShownQuoted(Where(key)) + " " + why;
    }
  }

  std::string Where(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }

 private:
  const ReadJson& object_;
  std::string path_;
  std::string& problem_;
  std::vector<std::string> keys_;
};

void ReadRecord(const ReadJson& json, int timer, const std::string& path, RememberedTimer& record,
                std::string& problem) {
  ObjectReader reader(json, path, problem);
  for (SettingSlot slot : timers::RecordLayout(timer)) {
    const std::string_view key = KeyOf(slot);
    switch (slot) {
      case SettingSlot::CounterMode:
        reader.Either(key, 8, 16, record.mode);
        break;
      case SettingSlot::PrescalerPosition:
        reader.Text(key, record.prescaler);
        break;
      case SettingSlot::PostscalerPosition:
        reader.Choice(key, timers::kPostscalerRatios, record.postscaler);
        break;
      case SettingSlot::TimeoutText:
        reader.Text(key, record.isrTimeout);
        break;
      case SettingSlot::OverheadText:
        reader.Text(key, record.isrOverhead);
        break;
      case SettingSlot::Tmr0Adjust:
        reader.Bool(key, record.tmr0Adjust);
        break;
      case SettingSlot::Pr2Adjust:
        reader.Bool(key, record.pr2Adjust);
        break;
      case SettingSlot::Preload:
        reader.Integer(key, 0, kMaxPreload, record.preload);
        break;
      case SettingSlot::FoscDiv4:
        reader.Bool(key, record.fosc4);
        break;
    }
  }
  reader.RefuseOtherKeys();
}

void ReadOtherTimers(const ReadJson& json, Configuration& c, std::string& problem) {
  ObjectReader reader(json, "otherTimers", problem);
  for (int timer = 0; timer < static_cast<int>(c.otherTimers.size()); ++timer) {
    const std::string name = TimerName(timer);
    // Only a device with Timer4..Timer6 has their records.
    const bool optional = timer >= timers::kSeriesTimerCount;
    if (timer == c.timer || (optional && !json.contains(name))) {
      continue;
    }
    if (const ReadJson* record = reader.Object(name)) {
      c.otherTimers[timer].emplace();
      ReadRecord(*record, timer, reader.Where(name), *c.otherTimers[timer], problem);
    }
  }
  reader.RefuseOtherKeys();
}

void ReadDocument(const ReadJson& json, Configuration& c, std::string& problem) {
  ObjectReader reader(json, "", problem);
  reader.Text("device", c.device);
  reader.Text("oscillator", c.oscillator);
  reader.Bool("fosc4", c.fosc4);
  reader.Either("series", 16, 18, c.series);
  reader.Integer("timer", 0, timers::kTimerCount - 1, c.timer);
  reader.Either("mode", 8, 16, c.mode);
  reader.Text("prescaler", c.prescaler);
  reader.Choice("postscaler", timers::kPostscalerRatios, c.postscaler);
  reader.Integer("preload", 0, kMaxPreload, c.preload);
  reader.Bool("tmr0Adjust", c.tmr0Adjust);
  reader.Bool("pr2Adjust", c.pr2Adjust);
  reader.Text("isrTimeout", c.isrTimeout);
  reader.Text("isrOverhead", c.isrOverhead);
  if (const ReadJson* units = reader.Object("units")) {
    ObjectReader unit(*units, "units", problem);
    unit.Choice("oscillator", kFrequencyUnits, c.units.oscillator);
    unit.Choice("clock", kFrequencyUnits, c.units.clock);
    unit.Choice("timerClock", kFrequencyUnits, c.units.timerClock);
    unit.Choice("cycle", kCycleUnits, c.units.cycle);
    unit.Choice("period", kTimeUnits, c.units.period);
    unit.Choice("frequency", kFrequencyUnits, c.units.frequency);
    unit.RefuseOtherKeys();
  }
  reader.Choice("language", LanguageNames(), c.language);
  if (const ReadJson* search = reader.Object("search")) {
    ObjectReader boxes(*search, "search", problem);
    boxes.Text("period", c.wantedPeriod);
    boxes.Text("frequency", c.wantedFrequency);
    boxes.Bool("useScalerValues", c.useScalerValues);
    boxes.RefuseOtherKeys();
  }
  if (const ReadJson* candidates = reader.Object("candidates")) {
    ObjectReader dialog(*candidates, "candidates", problem);
    dialog.Bool("rankByChip", c.rankByChip);
    dialog.RefuseOtherKeys();
  }
  if (const ReadJson* others = reader.Object("otherTimers")) {
    ReadOtherTimers(*others, c, problem);
  }
  reader.Member("format");
  reader.Member("version");
  reader.RefuseOtherKeys();
}

// Line and column (from 1) of a byte offset, for the parse error.
std::string Position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The first reading of a text, building nothing: the JSON grammar with no trailing data,
// numbers a double holds, no nesting deeper than the format's, and no key twice in an object (the
// JSON reader would keep the last). Returns why the text is refused, or "".
class StructureCheck final : public nlohmann::json_sax<ReadJson> {
 public:
  explicit StructureCheck(std::string_view text) : text_(text) {}

  const std::string& Problem() const { return problem_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    std::string path;
    if (!objects_.empty()) {
      path = objects_.back().path.empty() ? objects_.back().lastKey
                                          : objects_.back().path + "." + objects_.back().lastKey;
    }
    objects_.push_back({std::move(path), {}, {}});
    return Enter();
  }
  bool key(string_t& key) override {
    Open& object = objects_.back();
    if (!object.keys.insert(key).second) {
      problem_ = "it is not a Tickwright configuration (the key " +
                 ShownQuoted(object.path.empty() ? key : object.path + "." + key) +
                 " is given twice)";
      return false;
    }
    object.lastKey = key;
    return true;
  }
  bool end_object() override {
    objects_.pop_back();
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t byte, const std::string&,
                   const nlohmann::json::exception& error) override {
    const std::string where = Position(text_, byte == 0 ? 0 : byte - 1);
    // 406: a number beyond the range of a double (1e400, a 400-digit integer).
    problem_ = error.id == 406 ? "it holds a number out of range (" + where + ")"
                               : "it is not JSON (" + where + ")";
    return false;
  }

 private:
  struct Open {
    std::string path;
    std::set<std::string> keys;
    std::string lastKey;
  };

  bool Enter() {
    if (++depth_ > kMaxDepth) {
      problem_ = "it is not a Tickwright configuration (nested too deeply)";
      return false;
    }
    return true;
  }

  std::string_view text_;
  std::string problem_;
  int depth_ = 0;
  std::vector<Open> objects_;
};

std::string CheckStructure(std::string_view text) {
  StructureCheck check(text);
  try {
    if (!ReadJson::sax_parse(text, &check) && check.Problem().empty()) {
      return "it is not JSON";
    }
  } catch (const nlohmann::json::exception&) {
    return "it is not JSON";
  }
  return check.Problem();
}

std::string Difference(const Json& wanted, const Json& shown, const std::string& path) {
  if (wanted.is_object() && shown.is_object()) {
    for (const auto& [key, value] : wanted.items()) {
      const std::string where = path.empty() ? key : path + "." + key;
      const auto it = shown.find(key);
      if (it == shown.end()) {
        return where + ": the window has none";
      }
      if (std::string found = Difference(value, *it, where); !found.empty()) {
        return found;
      }
    }
    for (const auto& [key, value] : shown.items()) {
      if (!wanted.contains(key)) {
        return (path.empty() ? key : path + "." + key) + ": the file has none";
      }
    }
    return {};
  }
  if (wanted == shown) {
    return {};
  }
  return path + " " + Shown(wanted) + " (the window shows " + Shown(shown) + ")";
}

}  // namespace

std::string TimerName(int timer) {
  return "Timer" + std::to_string(timer);
}

std::string WriteConfiguration(const Configuration& configuration) {
  return ConfigurationJson(configuration).dump(2, ' ', false, Json::error_handler_t::replace) +
         "\n";
}

ReadResult ReadConfiguration(std::string_view text) {
  const auto refused = [](std::string problem) { return ReadResult{std::nullopt, problem}; };
  if (text.size() > kMaxTextSize) {
    return refused("it is too large for a configuration (more than 1 MiB)");
  }
  if (std::string problem = JsonTextProblem(text); !problem.empty()) {
    return refused(problem);
  }
  ReadJson json;
  try {
    json = ReadJson::parse(text);
  } catch (const nlohmann::json::exception&) {
    // The check above has read the same text; whatever else the reader throws is a refusal too.
    return refused("it is not JSON");
  }
  if (!json.is_object()) {
    return refused("it is not a Tickwright configuration (no JSON object)");
  }
  const auto format = json.find("format");
  if (format == json.end() || *format != kFormatName) {
    return refused("it is not a Tickwright configuration (\"format\" is not \"" +
                   std::string(kFormatName) + "\")");
  }
  const auto version = json.find("version");
  if (version == json.end() || !version->is_number_integer()) {
    return refused("it has no format version (\"version\" must be a whole number)");
  }
  if (*version > kFormatVersion) {
    return refused("it was written by a newer Tickwright (format version " + Shown(*version) +
                   "; this one reads version " + std::to_string(kFormatVersion) + ")");
  }
  if (*version != kFormatVersion) {
    return refused("format version " + Shown(*version) + " does not exist (this Tickwright reads " +
                   std::to_string(kFormatVersion) + ")");
  }
  Configuration configuration;
  std::string problem;
  ReadDocument(json, configuration, problem);
  if (!problem.empty()) {
    return refused(problem);
  }
  return {configuration, {}};
}

std::string JsonTextProblem(std::string_view text) {
  // The JSON reader would take a NUL byte for the end of the text and ignore what follows.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return "it is not JSON (a NUL byte at " + Position(text, nul) + ")";
  }
  return CheckStructure(text);
}

std::string FirstDifference(const Configuration& wanted, const Configuration& shown) {
  return Difference(ConfigurationJson(wanted), ConfigurationJson(shown), "");
}

std::string FirstDifference(int timer, const RememberedTimer& wanted,
                            const RememberedTimer& shown) {
  return Difference(RecordJson(timer, wanted), RecordJson(timer, shown),
                    "otherTimers." + TimerName(timer));
}

}  // namespace tw::config
