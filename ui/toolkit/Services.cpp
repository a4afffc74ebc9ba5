#include "ui/toolkit/Services.h"

namespace tw::ui {

std::string_view IconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return "critical";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Question:
      return "question";
  }
  return "critical";
}

}  // namespace tw::ui
