// What the window itself says beside its messages, in the findings below the
// Generate button and beside the start time. The logic's own sentences are in
// generation/explanations.cpp.
#pragma once

#include <QString>

namespace wraithen::texts {

inline QString FindingsListName() { return u"Найденное в протоколе"_qs; }

// 1 строка, 2 строки, 5 строк: the form a Russian noun takes after
// `count`, from its last two digits.
inline QString PhantomsAdded(qsizetype count) {
  const qsizetype lastTwo = count % 100, last = count % 10;
  if (last == 1 && lastTwo != 11) return u"%1 строка фантомов добавлена."_qs.arg(count);
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
    return u"%1 строки фантомов добавлены."_qs.arg(count);
  return u"%1 строк фантомов добавлено."_qs.arg(count);
}
inline QString PhantomsNotAdded() { return u"Фантомы не добавлены."_qs; }
inline QString AddedAgain() {
  return u"Фантомы уже оканчивались этими строками: они добавлены ещё раз."_qs;
}
inline QString OnLine(qsizetype line, const QString& text) {
  return u"Строка %1: %2"_qs.arg(line).arg(text);
}
// Heads the list once the protocol is edited after the Generate it tells of.
inline QString ProtocolChanged() { return u"Протокол изменён после проверки."_qs; }
// Ends a list of more findings than it shows, beside the button that saves
// them all.
inline QString MoreFindings(qsizetype more) { return u"И ещё %1."_qs.arg(more); }
inline QString SaveWholeList() { return u"Сохранить весь список…"_qs; }
inline QString WholeListFileName() { return FindingsListName() + u".txt"_qs; }
inline QString WholeListSaved(const QString& file) {
  return u"Весь список записан в %1."_qs.arg(file);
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
// Beside a start time that is not hours:minutes[:seconds] in digits, as it
// is typed: how Generate will read it.
inline QString StartTimeReadAs(const QString& clock) {
  return u"Читается как %1: время начала пишется как часы:минуты[:секунды], например 09:00."_qs.arg(
      clock);
}
inline QString GuideMissing(const QString& file) {
  return u"Руководство оператора не найдено: нет файла %1."_qs.arg(file);
}
inline QString GuideNotOpened(const QString& file) {
  return u"Не удалось открыть руководство оператора %1."_qs.arg(file);
}

}  // namespace wraithen::texts
