// The suggestion lines for a text that names no nation: the closest tag or name, and the id shown
// as ids are stored (row index plus one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fuzzy_match.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "parsing/text/values.hpp"

namespace console_suggestions_test {

namespace {

struct lines : console::line_sink {
	std::vector<std::string> written;
	void write_line(std::string_view line) override {
		written.emplace_back(line);
	}
	void clear_lines() override {
		written.clear();
	}
};

TEST(console_suggestions, name_the_closest_identity_by_its_stored_id) {
	auto s = sys::make_state();
	auto& c = s->container;
	// Rows 0, 1, 2: ARN "Arnland", BEL "Belmark", COR "Corvia"; stored ids 1, 2, 3.
	char const* const tags[] = {"ARN", "BEL", "COR"};
	char const* const names[] = {"Arnland", "Belmark", "Corvia"};
	for(int32_t i = 0; i < 3; ++i) {
		auto const id = c.create_national_identity();
		c.national_identity.identifying_int[id] = nations::tag_to_identifying_int(tags[i][0], tags[i][1], tags[i][2]);
		c.national_identity.name[id] = s->add_key_utf8(names[i]);
	}
	struct row {
		char const* typed;
		std::vector<std::string> written;
	};
	row const rows[] = {
		{"COX", {"Tag could refer to @COR \"?YCOR?W\" (?YCorvia?W) Id #3", "Is this what you meant?"}},
		{"ARX", {"Tag could refer to @ARN \"?YARN?W\" (?YArnland?W) Id #1", "Is this what you meant?"}},
		{"BELMARC",
			{"Name could refer to @BEL \"?YBEL?W\" (?YBelmark?W) Id #2",
				"You need to use ?Ytags?W (3-letters) instead of the full name"}},
	};
	for(auto const& r : rows) {
		lines out;
		EXPECT_FALSE(console::find_nation_or_suggest(*s, out, r.typed)) << r.typed;
		EXPECT_EQ(out.written, r.written) << r.typed;
	}
	lines out;
	EXPECT_EQ(console::find_nation_or_suggest(*s, out, "BEL"), dcon::national_identity_id::from_index(1));
	EXPECT_TRUE(out.written.empty());
}

} // namespace

} // namespace console_suggestions_test
