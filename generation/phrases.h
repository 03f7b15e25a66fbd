// Fixed phrases of the logic, as Windows-1251 bytes. The logic compares and
// composes bytes, so the phrases are spelled as escapes; each line's comment
// gives the readable text.
#pragma once

#include <string_view>

namespace wraithen {

// "Программирование - ": opens the course part of a protocol line.
inline constexpr std::string_view CourseMarker =
    "\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xe8\xf0\xee\xe2\xe0\xed\xe8\xe5 - ";

// "Все тесты успешно пройдены": the verdict of an accepted submission.
inline constexpr std::string_view AllTestsPhrase =
    "\xc2\xf1\xe5 \xf2\xe5\xf1\xf2\xfb \xf3\xf1\xef\xe5\xf8\xed\xee "
    "\xef\xf0\xee\xe9\xe4\xe5\xed\xfb";

// "Ошибка в строке ": the start of every message about a protocol line.
inline constexpr std::string_view LineErrorPrefix =
    "\xce\xf8\xe8\xe1\xea\xe0 \xe2 \xf1\xf2\xf0\xee\xea\xe5 ";

// " (переход через 00:00).": the line is earlier than the start.
inline constexpr std::string_view EarlyLineEnding =
    " (\xef\xe5\xf0\xe5\xf5\xee\xe4 \xf7\xe5\xf0\xe5\xe7 00:00).";

// " (неизвестный курс).": no course marker, or no ")" closing it.
inline constexpr std::string_view UnknownCourseEnding =
    " (\xed\xe5\xe8\xe7\xe2\xe5\xf1\xf2\xed\xfb\xe9 \xea\xf3\xf0\xf1).";

// " (неизвестная задача).": the problem words name no single task.
inline constexpr std::string_view UnknownTaskEnding =
    " (\xed\xe5\xe8\xe7\xe2\xe5\xf1\xf2\xed\xe0\xff \xe7\xe0\xe4\xe0\xf7\xe0).";

// "Слишком много задач (больше 100).": the task list has no room left.
inline constexpr std::string_view TooManyTasksMessage =
    "\xd1\xeb\xe8\xf8\xea\xee\xec \xec\xed\xee\xe3\xee \xe7\xe0\xe4\xe0\xf7 "
    "(\xe1\xee\xeb\xfc\xf8\xe5 100).";

// "09:00" and "ZQ": the default texts of the start-time and phantoms'-name
// fields, which the batch command takes as its defaults too.
inline constexpr std::string_view DefaultStartTime = "09:00";
inline constexpr std::string_view DefaultPhantomsName = "ZQ";

}  // namespace wraithen
