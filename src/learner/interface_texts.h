// src/learner/interface_texts.h: what the learner page and <pilot-lesson> say around a lesson (its
// buttons, its status line, its notes), in each language a page can be made in: one table for
// pilot-page, the playground's "For learners" and the element, which read it through the
// browser module.
//
// A text may hold places that the page fills in: {title}, {count}, {n}, {when}, {name},
// {file}, {message}.
#ifndef PILOT_LEARNER_INTERFACE_TEXTS_H
#define PILOT_LEARNER_INTERFACE_TEXTS_H

#include <string>
#include <string_view>
#include <vector>

namespace pilot::learner {

// The language a page is made in when none is asked for.
constexpr std::string_view DEFAULT_PAGE_LANGUAGE = "en";

// The language codes the table has texts for (BCP 47's primary tags: "en", "fr", ...).
std::vector<std::string_view> interface_languages();

// The language of the table that serves `code` (a language tag such as "fr" or "fr-CA", in
// any case): the table's code for its primary tag, or "" when the table has no such language.
std::string_view interface_language(std::string_view code);

// The keys of the texts, the same in every language.
std::vector<std::string_view> interface_keys();

// The text `key` in the language `code` (one of interface_languages()); "" for a key the
// table has not.
std::string_view interface_text(std::string_view code, std::string_view key);

// The languages as a JSON array of { "code", "name" }, each named in itself ("Français").
std::string interface_languages_json();

// Every text of the language `code` as one JSON object, key: text.
std::string interface_texts_json(std::string_view code);

}  // namespace pilot::learner

#endif  // PILOT_LEARNER_INTERFACE_TEXTS_H
