// src/sys/edit_distance.h: how far one word is from another, for the tools' "did you mean"
// (a label's name, a scenario file's keyword).
//
// An edit is a byte added, dropped or changed, or two neighbours swapped: a swap counts as
// one, as it is one slip of the fingers ("*STRAT" for "*START"), the commonest after a wrong
// key.
#ifndef PILOT_SYS_EDIT_DISTANCE_H
#define PILOT_SYS_EDIT_DISTANCE_H

#include <cstddef>
#include <string_view>

namespace pilot {

// The fewest edits that turn `a` into `b`, when it is at most `most`; otherwise `most` + 1,
// found without counting further (in time of `most` times the shorter text's length).
size_t edit_distance(std::string_view a, std::string_view b, size_t most);

}  // namespace pilot

#endif  // PILOT_SYS_EDIT_DISTANCE_H
