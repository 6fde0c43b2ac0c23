// The bodies of the notifications the rules post, written as the interface writes them, on the
// fixture world with the program's English texts: each posting site's text with its values filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/notification_bodies.hpp"
#include "tests/support/running_game.hpp"

namespace message_bodies_test {

namespace {

// The fixture world with the program's texts, played by its first nation.
std::unique_ptr<sys::state> world() {
	auto s = test_support::running_fixture_state();
	if(!s)
		return s;
	(void)s->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR);
	test_support::in_folder const here(test_support::data_path("mini_world"));
	text::start_locale(*s);
	s->local_player_nation = dcon::nation_id::from_index(0);
	return s;
}

dcon::nation_id nation_tagged(sys::state const& s, char const* tag) {
	auto const code = nations::tag_to_identifying_int(tag[0], tag[1], tag[2]);
	for(auto n : s.container.nation_range()) {
		auto const i = s.container.identity_holder_of_nation(n);
		if(i && s.container.national_identity.identifying_int[i] == code)
			return n;
	}
	return {};
}

// The body of the one record of the type and source; "" when there is none or more than one.
std::string body_of(sys::state& s, std::vector<notification::message> const& posted, notification::message_type type,
	dcon::nation_id source) {
	notification::message const* found = nullptr;
	for(auto const& m : posted) {
		if(m.type == notification::type_byte(type) && m.source == source) {
			if(found)
				return "more than one";
			found = &m;
		}
	}
	return found ? test_support::body_text(s, *found) : std::string();
}

TEST(message_bodies, great_powers_lost_and_new_name_their_nation_as_it_was) {
	auto s = world();
	ASSERT_TRUE(s);
	auto const arn = nation_tagged(*s, "ARN");
	auto const bel = nation_tagged(*s, "BEL");
	ASSERT_TRUE(arn && bel);
	(void)test_support::drain_notifications(*s);
	// Every nation with land becomes a great power of an empty list.
	s->great_powers.clear();
	for(auto n : s->container.nation_range())
		s->container.nation.is_great_power.set(n, false);
	nations::update_great_powers(*s);
	auto posted = test_support::drain_notifications(*s);
	EXPECT_EQ(body_of(*s, posted, notification::message_type::become_great_power, arn), "Arnland is now a great power.\n");
	EXPECT_EQ(body_of(*s, posted, notification::message_type::become_great_power, bel), "Belmark is now a great power.\n");

	// A great power ranked too low that lost all its land loses the title at once; shown after the
	// nation is gone, the body names it by its identity.
	s->container.nation.rank[bel] = 100;
	s->container.nation.owned_province_count[bel] = 0;
	nations::update_great_powers(*s);
	posted = test_support::drain_notifications(*s);
	ASSERT_EQ(posted.size(), 1u);
	nations::cleanup_nation(*s, bel);
	EXPECT_EQ(test_support::body_text(*s, posted[0]), "Belmark is no longer a great power.\n");
}

} // namespace

} // namespace message_bodies_test
