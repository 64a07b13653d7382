// src/check/lesson_writer.h: a lesson file replaced whole by new bytes, as a careful editor
// saves: never half-written, its mode kept, through a symbolic link to the file it names,
// never over a read-only file or one that changed since it was read.
#ifndef PILOT_CHECK_LESSON_WRITER_H
#define PILOT_CHECK_LESSON_WRITER_H

#include <string>
#include <string_view>

namespace pilot::check {

// Replaces the file at `path` (or the file a symbolic link there names) with `after`, when it
// still holds `before`: the bytes go to a new file beside it, which is synced to the disk and
// then renamed over it, so that at every moment the file holds the one or the other. "" when
// that was done; else why not, in a few words that follow the file's name ("is read-only").
std::string replace_lesson(const std::string& path, std::string_view before,
                           std::string_view after);

}  // namespace pilot::check

#endif  // PILOT_CHECK_LESSON_WRITER_H
