#pragma once

// The register and bit names of one device timer in place of the names the series' listings
// write: the listing tables stay as they are, and each literal piece that names a register or a
// bit is looked up here first.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/ListingPieces.h"

namespace tw::devices {
struct DeviceTimer;
}

namespace tw::output::listing {

class DeviceNames {
 public:
  // The tokens are those of the build: a two-bit clock select needs a line of its own. `form`
  // is the number of the series' timer whose listing is written (Timer2 for Timer4 and Timer6,
  // Timer3 for Timer5); the timer's own number where the series has it.
  DeviceNames(const devices::DeviceTimer& timer, int form, std::string_view assignOp,
              std::string_view statementEnd, std::string_view commentPrefix,
              std::string_view lineBreak);

  // For a timer written in another one's form: every literal piece and the header that name the
  // form's timer ("Timer2", "TMR2", "PR2", "T2CON") name this one instead.
  void Renumber(std::span<const Piece> pieces);
  void Renumber(std::string_view literal);

  // The device's text for a literal piece of the listing tables; the piece itself when the
  // device names it the same way or it names nothing.
  std::string_view Apply(std::string_view literal) const;

 private:
  // A register or "REGISTER.BIT" name in place of the series' one, padded to the same width so
  // that the values stay in line (a longer name gets one blank).
  void Name(std::string_view key, std::string_view reg, std::string_view bit = {});
  void Text(std::string_view key, std::string text);

  std::vector<std::pair<std::string, std::string>> renames_;
  int form_ = 0;
  int number_ = 0;
};

}  // namespace tw::output::listing
