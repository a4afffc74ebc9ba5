// Byte strings read as the configuration of a link: the input is the link's JSON (put into the
// link's base64 here) or, for an input starting with '#', the address's fragment as it stands.
// Whatever the bytes: no crash, no hang; a refusal is one line; an accepted link opens on a
// window, which written as a link again gives the same configuration back.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/cli/Session.h"
#include "config/ConfigurationLink.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

std::string UrlBase64(std::string_view bytes) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    buffer = (buffer << 8) | static_cast<unsigned char>(c);
    for (bits += 8; bits >= 6; bits -= 6) {
      out += kAlphabet[(buffer >> (bits - 6)) & 0x3F];
    }
  }
  if (bits > 0) {
    out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tw::fuzz::Require;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string link =
      bytes.starts_with('#') ? std::string(bytes) : "tickwright.html#c=1." + UrlBase64(bytes);
  const tw::config::ReadResult read = tw::config::ReadConfigurationLink(link);
  if (!read.configuration) {
    Require(!read.problem.empty() && read.problem.find('\n') == std::string::npos,
            "a refused link says why in one line", link);
    return 0;
  }
  tw::cli::Session session;
  if (!session.Form().ApplyConfiguration(*read.configuration).empty()) {
    return 0;  // the window's own refusal, as for a file
  }
  const tw::config::Configuration shown = session.Form().CaptureConfiguration();
  const tw::config::ReadResult again =
      tw::config::ReadConfigurationLink(tw::config::WriteConfigurationLink(shown));
  Require(again.configuration && tw::config::FirstDifference(shown, *again.configuration).empty(),
          "the window's link reads back as the window", link);
  return 0;
}
