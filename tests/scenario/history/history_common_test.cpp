// The history readers' key lookup sees game text as the key store keeps it.
#include <gtest/gtest.h>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "scenario/history/history_common.hpp"

namespace history_history_common_test {

namespace {

TEST(history_common, game_text_keys_are_found_as_they_were_registered) {
	auto s = sys::make_state();
	// The section sign is kept as "?" when the key is registered; the lookup must convert alike.
	auto const coded = s->add_key_win1252("\xA7Rrebels_title");
	auto const accented = s->add_key_win1252("Velm\xF4ra");
	EXPECT_EQ(parsers::find_text_key(*s, "\xA7Rrebels_title"), coded);
	EXPECT_EQ(parsers::find_text_key(*s, "?RREBELS_TITLE"), coded);
	EXPECT_EQ(parsers::find_text_key(*s, "Velm\xF4ra"), accented);
	EXPECT_FALSE(parsers::find_text_key(*s, "velmora"));
	EXPECT_FALSE(parsers::find_text_key(*s, ""));
}

} // namespace

} // namespace history_history_common_test
