// Reads the phantoms memo's table away from the window's thread: ranking
// 100,000 phantoms takes longer than a frame, and the window keeps painting
// and taking keys meanwhile. Only the latest reading asked for is shown.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <memory>

#include "window/standings_model.h"

namespace wraithen {

class TableReader : public QObject {
  Q_OBJECT

 public:
  explicit TableReader(QObject* parent = nullptr);
  // Waits for a reading under way: it reads only what it was given.
  ~TableReader() override;

  // Starts reading `rawText`, a memo's RawText(), encoded as its Text1251()
  // encodes it, as ReadStandingsTable does; a reading asked for earlier and
  // not yet done is never shown.
  void Read(QString rawText, CompetitionType type, std::shared_ptr<const TaskList> tasks,
            IndividualCount count);

  // Drops every reading asked for: none is shown.
  void Cancel();

  // Whether a reading asked for has not been handed over yet.
  bool Reading() const { return asked_ != done_; }

 signals:
  // The latest reading asked for, on the window's thread.
  void read(std::shared_ptr<const StandingsTable> table);

 private:
  QThreadPool pool_;
  std::uint64_t asked_ = 0;
  std::uint64_t done_ = 0;
};

}  // namespace wraithen
