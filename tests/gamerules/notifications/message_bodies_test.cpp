// The bodies of the notifications the rules post, written as the interface writes them, on the
// fixture world with the program's English texts: each posting site's text with its values filled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamerules/nations/nations.hpp"
#include "tests/support/notification_bodies.hpp"

namespace message_bodies_test {

namespace {

using test_support::body_of;
using test_support::nation_tagged;

TEST(message_bodies, great_powers_lost_and_new_name_their_nation_as_it_was) {
	auto s = test_support::notification_world();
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
