// What the window itself says beside its messages, in the findings below the
// Generate button. The logic's own sentences are in generation/explanations.cpp.
#pragma once

#include <QString>

namespace wraithen::texts {

inline QString FindingsListName() { return u"Найденное в протоколе"_qs; }
inline QString PhantomsAdded(qsizetype lines) {
  return u"%1 строк фантомов добавлено"_qs.arg(lines);
}
inline QString PhantomsNotAdded() { return u"Фантомы не добавлены."_qs; }
inline QString AddedAgain() {
  return u"Фантомы уже оканчивались этими строками: они добавлены ещё раз."_qs;
}
inline QString OnLine(qsizetype line, const QString& text) {
  return u"Строка %1: %2"_qs.arg(line).arg(text);
}
inline QString MoreFindings(qsizetype more) {
  return u"И ещё %1 — все они в выводе wraithen-batch --check."_qs.arg(more);
}
inline QString Saved(const QString& phantomFile, const QString& companionFile) {
  return u"Записаны %1 и %2"_qs.arg(phantomFile, companionFile);
}
inline QString NotSaved() { return u"Фантомы не сохранены."_qs; }
inline QString PhantomsLoseCharacters(qsizetype line, qsizetype column) {
  return u"В фантомах есть знаки, которых нет в Windows-1251: в файл они записаны как «?» (первый — в строке %1 фантомов, столбце %2)."_qs
      .arg(line)
      .arg(column);
}
inline QString NameLosesCharacters(const QString& companionName) {
  return u"В названии фантомов есть знаки, которых нет в Windows-1251: в %1 они записаны как «?»."_qs
      .arg(companionName);
}

}  // namespace wraithen::texts
