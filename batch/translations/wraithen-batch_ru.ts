<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Batch</name>
    <message>
        <source>team or individual competition</source>
        <translation>командные (team) или личные (individual) соревнования</translation>
    </message>
    <message>
        <source>--type must be team or individual, not %1</source>
        <translation>--type должен быть team или individual, а не %1</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ФАЙЛ</translation>
    </message>
    <message>
        <source>file with one task name a line</source>
        <translation>файл с названиями задач, по одному в строке</translation>
    </message>
    <message>
        <source>file with one judged submission a line; - reads standard input</source>
        <translation>файл с проверенными посылками, по одной в строке;
- читает стандартный ввод</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>ВРЕМЯ</translation>
    </message>
    <message>
        <source>--start must be hours:minutes[:seconds] in digits, not %1</source>
        <translation>--start должно быть цифрами часы:минуты[:секунды], а не %1</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>ИМЯ</translation>
    </message>
    <message>
        <source>encoding of the input files; without it each file is read
by its byte order mark (UTF-8, UTF-16), else as UTF-8 when
it is valid UTF-8 and not only ASCII, else as cp1251</source>
        <translation>кодировка входных файлов; без него каждый файл читается
по метке порядка байтов (UTF-8, UTF-16), иначе как UTF-8,
если это правильный UTF-8 не только из ASCII, иначе как cp1251</translation>
    </message>
    <message>
        <source>--encoding must be cp1251 or utf-8, not %1</source>
        <translation>--encoding должен быть cp1251 или utf-8, а не %1</translation>
    </message>
    <message>
        <source>write the phantom file and its companion file beside it;
without it, or with -, the phantom lines go to standard output</source>
        <translation>записать файл фантомов и рядом с ним файл описания;
без него или с - строки фантомов идут в стандартный вывод</translation>
    </message>
    <message>
        <source>show this text</source>
        <translation>показать этот текст</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>показать версию</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Использование:</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>параметру %1 нужно значение</translation>
    </message>
    <message>
        <source>--type is required</source>
        <translation>нужен параметр --type</translation>
    </message>
    <message>
        <source>--tasks is required</source>
        <translation>нужен параметр --tasks</translation>
    </message>
    <message>
        <source>--protocol is required</source>
        <translation>нужен параметр --protocol</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удалось прочитать %1: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>стандартный ввод</translation>
    </message>
    <message>
        <source>%1 was read as %2, by its byte order mark (--encoding sets the encoding)</source>
        <translation>%1 прочитан в кодировке %2 по метке порядка байтов (кодировку задаёт --encoding)</translation>
    </message>
    <message>
        <source>%1 was read as UTF-8: it is valid UTF-8 and not only ASCII (--encoding sets the encoding)</source>
        <translation>%1 прочитан в кодировке UTF-8: это правильный UTF-8 не только из знаков ASCII (кодировку задаёт --encoding)</translation>
    </message>
    <message>
        <source>%1 was read as Windows-1251: it has no byte order mark and is not valid UTF-8 (--encoding sets the encoding)</source>
        <translation>%1 прочитан в кодировке Windows-1251: метки порядка байтов нет, и это не UTF-8 (кодировку задаёт --encoding)</translation>
    </message>
    <message>
        <source>the stream refused the bytes</source>
        <translation>поток не принял байты</translation>
    </message>
    <message>
        <source>cannot write the phantom lines to standard output: %1</source>
        <translation>не удалось записать строки фантомов в стандартный вывод: %1</translation>
    </message>
    <message>
        <source>start time, hours:minutes[:seconds] (default %1)</source>
        <translation>время начала, часы:минуты[:секунды] (по умолчанию %1)</translation>
    </message>
    <message>
        <source>name of the phantoms for the companion file (default %1)</source>
        <translation>имя фантомов для файла описания (по умолчанию %1)</translation>
    </message>
    <message>
        <source>read every line and write nothing: each finding on standard
output as FILE:LINE:COLUMN: error|warning: TEXT, each fact
below it as FILE:LINE:COLUMN: note: TEXT</source>
        <translation>прочитать все строки и ничего не записывать: каждую находку
вывести в стандартный вывод как ФАЙЛ:СТРОКА:СТОЛБЕЦ:
error|warning: ТЕКСТ, а каждый факт под ней — как
ФАЙЛ:СТРОКА:СТОЛБЕЦ: note: ТЕКСТ</translation>
    </message>
    <message>
        <source>what COLUMN counts: display (the default) the characters
of the line, byte the bytes they take in UTF-8</source>
        <translation>что считает СТОЛБЕЦ: display (по умолчанию) — знаки строки,
byte — байты, которые они занимают в UTF-8</translation>
    </message>
    <message>
        <source>--column-unit must be display or byte, not %1</source>
        <translation>--column-unit должен быть display или byte, а не %1</translation>
    </message>
    <message>
        <source>%1 was read as Windows-1251: it has no byte order mark, and its byte at offset %2 (line %3, column %4) is not UTF-8 (--encoding sets the encoding)</source>
        <translation>%1 прочитан в кодировке Windows-1251: метки порядка байтов нет, а байт со смещением %2 (строка %3, столбец %4) — не UTF-8 (кодировку задаёт --encoding)</translation>
    </message>
    <message>
        <source>--check reads the inputs only: nothing is written to %1</source>
        <translation>--check только читает входные файлы: в %1 ничего не записывается</translation>
    </message>
    <message>
        <source>read this phantom file in place of a protocol (- reads
standard input): no phantom output, and --tasks, which may
be left out, only names the task columns</source>
        <translation>прочитать этот файл фантомов вместо протокола (- читает
стандартный ввод): строки фантомов не выводятся, а --tasks
можно не давать, он только называет столбцы задач</translation>
    </message>
    <message>
        <source>write the standings, in the format of FILE&apos;s extension:
.html a page, .json the srk ranklist, .csv a table;
- writes standard output, in --standings-format</source>
        <translation>записать таблицу результатов в формате по расширению ФАЙЛА:
.html — страница, .json — таблица srk, .csv — таблица CSV;
- пишет в стандартный вывод, в формате --standings-format</translation>
    </message>
    <message>
        <source>the format of --standings, whatever its extension</source>
        <translation>формат --standings, каким бы ни было его расширение</translation>
    </message>
    <message>
        <source>--standings-format must be html, json or csv, not %1</source>
        <translation>--standings-format должен быть html, json или csv, а не %1</translation>
    </message>
    <message>
        <source>write the Codeforces Gym ghosts (.dat) of a team
competition; - writes standard output</source>
        <translation>записать призраков Codeforces Gym (.dat) командного
соревнования; - пишет в стандартный вывод</translation>
    </message>
    <message>
        <source>write the ICPC Contest API event feed (NDJSON) of a team
competition; - writes standard output. The protocol tells
only whether a submission passed, so the verdicts are OK
and RJ in the ghosts, AC and RE in the feed</source>
        <translation>записать ленту событий ICPC Contest API (NDJSON) командного
соревнования; - пишет в стандартный вывод. Протокол говорит
только, прошла ли посылка, поэтому вердикты — OK и RJ
у призраков, AC и RE в ленте</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>ТЕКСТ</translation>
    </message>
    <message>
        <source>the contest&apos;s title in the standings and the exchange
formats (default: --name&apos;s value)</source>
        <translation>название соревнования в таблице и в других форматах
(по умолчанию — значение --name)</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>ГГГГ-ММ-ДД</translation>
    </message>
    <message>
        <source>the contest&apos;s day (default today); the start is --start
on that day, in the system&apos;s time zone</source>
        <translation>день соревнования (по умолчанию сегодня); начало — --start
в этот день, в часовом поясе системы</translation>
    </message>
    <message>
        <source>--date must be a day of the calendar as YYYY-MM-DD, not %1</source>
        <translation>--date должно быть днём календаря в виде ГГГГ-ММ-ДД, а не %1</translation>
    </message>
    <message>
        <source>H:MM</source>
        <translation>Ч:ММ</translation>
    </message>
    <message>
        <source>the contest&apos;s length (default: the last submission&apos;s time
rounded up to the whole hour)</source>
        <translation>длительность соревнования (по умолчанию — время последней
посылки, округлённое вверх до целого часа)</translation>
    </message>
    <message>
        <source>--length must be hours:minutes as H:MM, at least 0:01, not %1</source>
        <translation>--length должно быть часами:минутами в виде Ч:ММ, не меньше 0:01, а не %1</translation>
    </message>
    <message>
        <source>Turns a judging protocol into phantom lines, and phantom lines into the
standings and the exchange formats they make.</source>
        <translation>Превращает протокол проверки в строки фантомов, а строки фантомов —
в таблицу результатов и другие форматы.</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 a protocol line, a phantom line or the task list
was refused, 2 bad usage, an unreadable input file or a failed write.</source>
        <translation>Код выхода: 0 готово, 1 строка протокола, строка фантомов или список задач
не приняты, 2 неверные параметры, нечитаемый входной файл или ошибка записи.</translation>
    </message>
    <message>
        <source>--standings-format needs --standings</source>
        <translation>--standings-format нужен только вместе с --standings</translation>
    </message>
    <message>
        <source>--standings - needs --standings-format html|json|csv</source>
        <translation>--standings - нужен --standings-format html|json|csv</translation>
    </message>
    <message>
        <source>--standings %1: its extension is none of .html, .json and .csv, so --standings-format must say the format</source>
        <translation>--standings %1: расширение — не .html, .json и не .csv, поэтому формат нужно задать через --standings-format</translation>
    </message>
    <message>
        <source>%1 with --type individual: these formats take team competitions</source>
        <translation>%1 с --type individual: эти форматы только для командных соревнований</translation>
    </message>
    <message>
        <source>the phantom lines (without --output)</source>
        <translation>строки фантомов (без --output)</translation>
    </message>
    <message>
        <source>the companion file of --output</source>
        <translation>файл описания при --output</translation>
    </message>
    <message>
        <source>%1 and %2 name the same file, %3: give each output a file of its own</source>
        <translation>%1 и %2 называют один и тот же файл, %3: у каждого вывода должен быть свой файл</translation>
    </message>
    <message>
        <source>%1 would write over the input %2, %3</source>
        <translation>%1 записал бы поверх входного файла %2, %3</translation>
    </message>
    <message>
        <source>only one output can go to standard output, and %1 and %2 both would: give a file for one of them</source>
        <translation>в стандартный вывод может идти только один вывод, а туда шли бы и %1, и %2: дайте одному из них файл</translation>
    </message>
    <message>
        <source>--phantoms is read in place of a protocol: give --protocol or --phantoms</source>
        <translation>--phantoms читается вместо протокола: дайте --protocol или --phantoms</translation>
    </message>
    <message>
        <source>--phantoms makes no phantom lines, so --output has nothing to write</source>
        <translation>с --phantoms строки фантомов не создаются, и --output нечего записать</translation>
    </message>
    <message>
        <source>--phantoms needs an output to write: --standings, --ghosts or --event-feed</source>
        <translation>с --phantoms нужен вывод: --standings, --ghosts или --event-feed</translation>
    </message>
    <message>
        <source>%1: the contest&apos;s length must be at least a minute</source>
        <translation>%1: длительность соревнования должна быть не меньше минуты</translation>
    </message>
    <message>
        <source>%1: the event feed holds times of the years 1000 to 2999 with an offset from UTC of at most 18 hours, and the contest&apos;s day, start or length, or a submission&apos;s time, falls outside them</source>
        <translation>%1: лента событий хранит время только 1000–2999 годов со смещением от UTC не больше 18 часов, а день, начало или длительность соревнования либо время посылки выходят за эти пределы</translation>
    </message>
    <message>
        <source>the standings</source>
        <translation>таблицу результатов</translation>
    </message>
    <message>
        <source>the ghosts</source>
        <translation>призраков</translation>
    </message>
    <message>
        <source>the event feed</source>
        <translation>ленту событий</translation>
    </message>
    <message>
        <source>cannot write %1 to standard output: %2</source>
        <translation>не удалось записать %1 в стандартный вывод: %2</translation>
    </message>
    <message>
        <source>the message names the run&apos;s phantom lines, counted from 0: this protocol line gave phantom line %1 (a run writes them in reverse protocol order)</source>
        <translation>сообщение называет строки фантомов этого запуска, считая с нуля: эта строка протокола дала строку фантомов %1 (запуск пишет их в обратном порядке протокола)</translation>
    </message>
    <message>
        <source>which result of a task an individual competition&apos;s standings
count: best (the default) or the last submission&apos;s</source>
        <translation>какой результат задачи считает таблица личного соревнования:
best — лучший (по умолчанию), last — последней посылки</translation>
    </message>
    <message>
        <source>--count must be best or last, not %1</source>
        <translation>--count должен быть best или last, а не %1</translation>
    </message>
</context>
</TS>
