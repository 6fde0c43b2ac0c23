// The finishing steps: a nation with provinces and no government ends the build as a fatal problem.
#include "scenario/finishing.hpp"

#include <gtest/gtest.h>

#include "core/state.hpp"
#include "parsing/text/values.hpp"

namespace {

TEST(finish_scenario, an_owner_without_a_government_is_fatal) {
	for(bool with_government : { false, true }) {
		auto state = sys::make_state();
		auto& c = state->container;
		parsers::scenario_building_context ctx(*state);
		parsers::error_handler err;
		auto const identity = c.create_national_identity();
		c.national_identity.identifying_int[identity] = nations::tag_to_identifying_int('B', 'E', 'L');
		auto const nation = c.create_nation();
		(void)c.try_create_identity_holder(nation, identity);
		auto const province = c.create_province();
		c.province_ownership_set_nation(dcon::province_ownership_id(province.value), nation);
		if(with_government)
			c.nation.government_type[nation] = c.create_government_type();
		auto const unowned = c.create_national_identity(); // gets a nation of its own, owning nothing
		sys::map_image_thread map_thread;
		sys::finish_scenario(*state, err, ctx, map_thread);
		EXPECT_TRUE(c.national_identity_get_holder(unowned));
		if(with_government) {
			EXPECT_EQ(err.errors(), "");
			EXPECT_FALSE(err.fatal);
		} else {
			EXPECT_EQ(err.errors(), "BEL exists but has no governmentnt (This will result in a crash)\n");
			EXPECT_TRUE(err.fatal);
		}
	}
}

} // namespace
