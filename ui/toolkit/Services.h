#pragma once

// Message boxes and the clipboard as interfaces: the window program shows real ones, tests and
// the headless driver answer and record them.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::ui {

enum class MessageIcon { Critical, Information, Question };
// SaveDiscardCancel: the question before changed inputs are replaced, as desktop editors ask it.
enum class MessageButtons { Ok, OkCancel, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Save, Discard };

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Shows a modal message and returns the button pressed.
  virtual MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons,
                             std::string_view title) = 0;
};

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual void SetText(std::string_view text) = 0;
};

// Asks the user where to save a file.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The path chosen, or nothing when the user cancels. `suggested` is the file name offered,
  // `filter` the kinds of file offered ("Assembler (*.asm)").
  virtual std::optional<std::string> AskSaveFileName(std::string_view title,
                                                     std::string_view suggested,
                                                     std::string_view filter) = 0;
};

// Records every message; answers with the next queued answer, else as `ask` says (a front end
// that asks its user there), else OK.
class RecordingMessageBox : public MessageBoxService {
 public:
  struct Shown {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    std::string title;
  };

  MessageAnswer Show(std::string_view text, MessageIcon icon, MessageButtons buttons,
                     std::string_view title) override {
    shown.push_back({std::string(text), icon, buttons, std::string(title)});
    if (answers.empty()) {
      return ask ? ask(shown.back()) : MessageAnswer::Ok;
    }
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<Shown> shown;
  std::deque<MessageAnswer> answers;
  std::function<MessageAnswer(const Shown&)> ask;
};

class RecordingClipboard : public ClipboardService {
 public:
  void SetText(std::string_view text) override { this->text.assign(text); }
  std::string text;
};

// Records every question; answers with the queued paths, and cancels once they run out.
class RecordingFileDialog : public FileDialogService {
 public:
  struct Asked {
    std::string title, suggested, filter;
  };

  std::optional<std::string> AskSaveFileName(std::string_view title, std::string_view suggested,
                                             std::string_view filter) override {
    asked.push_back({std::string(title), std::string(suggested), std::string(filter)});
    if (answers.empty()) {
      return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  std::vector<Asked> asked;
  std::deque<std::optional<std::string>> answers;
};

std::string_view IconName(MessageIcon icon);

}  // namespace tw::ui
