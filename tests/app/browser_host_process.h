#pragma once
// The browser host as the browser runs it: frames written to its standard
// input, which then ends, and the frames it wrote on its standard output.
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace mirevo::testing {

inline const std::string chromium_caller = "chrome-extension://kiokbnibmiefkjgdhfedcehppobmlhld/";

// A frame as the browsers write it: the length in the machine's byte order.
inline std::string frame_of_length(std::uint32_t length, const std::string& body) {
  std::string frame(sizeof length, '\0');
  std::memcpy(frame.data(), &length, sizeof length);
  return frame + body;
}
inline std::string frame(const std::string& body) {
  return frame_of_length(static_cast<std::uint32_t>(body.size()), body);
}
inline std::string frame(const QJsonObject& request) {
  return frame(QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString());
}

struct HostOutcome {
  std::vector<QJsonObject> answers;
  bool only_frames = true;  // standard output was whole frames of JSON objects and nothing else
  std::string err;
  int status = -1;
};

// The frames of a host's standard output; `only_frames` false when anything
// else is there.
inline std::vector<QJsonObject> answers_in(const std::string& out, bool& only_frames) {
  std::vector<QJsonObject> answers;
  only_frames = true;
  std::size_t at = 0;
  while (at < out.size()) {
    std::uint32_t length = 0;
    if (out.size() - at < sizeof length) {
      only_frames = false;
      break;
    }
    std::memcpy(&length, out.data() + at, sizeof length);
    at += sizeof length;
    const QJsonDocument answer = QJsonDocument::fromJson(QByteArray::fromStdString(out.substr(at, length)));
    if (out.size() - at < length || !answer.isObject()) {
      only_frames = false;
      break;
    }
    answers.push_back(answer.object());
    at += length;
  }
  return answers;
}

inline HostOutcome run_host(const std::string& input,
                            std::vector<std::string> arguments = {chromium_caller}) {
  arguments.insert(arguments.begin(), MIREVO_BROWSER_HOST);
  const ProgramOutcome run = run_program(arguments, input);
  HostOutcome outcome{{}, true, run.err, run.status};
  outcome.answers = answers_in(run.out, outcome.only_frames);
  return outcome;
}

// "ok" for a good answer, else its error code.
inline std::string verdict(const QJsonObject& answer) {
  return answer.value("ok").toBool() ? "ok" : answer.value("error").toString().toStdString();
}

}  // namespace mirevo::testing
