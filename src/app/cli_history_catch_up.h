#pragma once
// Before mirevo-cli history lists anything: the downloads handed to aria2
// whose end nobody saw (the window was closed, or mirevo-cli download did not
// wait) are asked of aria2, and how they ended is written to the history.
// Only when the user has chosen aria2; an aria2 that does not answer leaves
// them as they were.
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

#include "aria2/aria2_rpc.h"
#include "history/history_store.h"

namespace mirevo::cli {

class OutcomeCatchUp {
 public:
  OutcomeCatchUp(HistoryStore& store, QUrl rpc);
  ~OutcomeCatchUp();

  // `done` runs on the event loop once every task has been answered for.
  void start(std::function<void()> done);

 private:
  void ask(const QString& secret);

  HistoryStore& store_;
  QUrl rpc_address_;
  std::unique_ptr<QObject> secret_;
  std::unique_ptr<Aria2Rpc> rpc_;
  std::function<void()> done_;
  int unanswered_ = 0;
};

}  // namespace mirevo::cli
