#include "output/ConfigurationNames.h"

namespace tw::output {

std::string Pic18Setting(std::string_view option, std::string_view equals) {
  std::string name(option.substr(1, option.size() - 4));
  const std::size_t split = name.find('_');
  return name.substr(0, split) + std::string(equals) + name.substr(split + 1);
}

std::string Pic16Setting(std::string_view option) {
  std::string name(option.substr(1));
  if (name.ends_with("_OSC")) {
    return "FOSC = " + name.substr(0, name.size() - 4);
  }
  if (name == "WDT_OFF") {
    return "WDTE = OFF";
  }
  const std::size_t split = name.find('_');
  return name.substr(0, split) + " = " + name.substr(split + 1);
}

std::vector<ConfigurationLine> AssemblerConfiguration(const devices::Device& device, double hz) {
  const std::vector<devices::ConfigSetting> settings = devices::ProgramConfiguration(device, hz);
  if (device.series == devices::Series::Pic18) {
    std::string line;
    for (const devices::ConfigSetting& s : settings) {
      line += (line.empty() ? "" : ", ") + Pic18Setting(s.option, "=");
    }
    return {{"CONFIG", line}};
  }
  std::vector<ConfigurationLine> lines;
  const bool oneWord = device.registers->configWords.size() == 1;
  for (std::size_t i = 0; i < settings.size();) {
    std::string line = oneWord ? "" : "_" + std::string(settings[i].word) + ", ";
    const std::string_view word = settings[i].word;
    for (bool first = true; i < settings.size() && settings[i].word == word; ++i, first = false) {
      line += (first ? "" : " & ") + std::string(settings[i].option);
    }
    lines.push_back({"__config", line});
  }
  return lines;
}

}  // namespace tw::output
