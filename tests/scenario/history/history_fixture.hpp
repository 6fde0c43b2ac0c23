// A small world filled by hand for the history readers: provinces, tags, cultures, goods, pop types.
#pragma once
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "parsing/context/building_context.hpp"
#include "scenario/history/history.hpp"

namespace history_test {

// Province numbers 1, 2, 3 and 5 name provinces 1..4; 4 is a gap; the table has 7 entries.
// Tags ENG, FRA, PRU (identities 1..3, no nations yet); RUS is identity 4, held by a nation made here.
// The current date is 1836.1.1 + 10 days.
struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::scenario_building_context context{*state};
	dcon::data_container& c = state->container;

	dcon::nation_id rus;

	world() {
		state->start_date = sys::days_from_civil(1836, 1, 1);
		state->current_date = sys::date(11);

		EXPECT_TRUE(c.province_resize(4));
		context.original_id_to_prov_id_map = {dcon::province_id{}, province(1), province(2), province(3), dcon::province_id{},
			province(4), dcon::province_id{}};

		EXPECT_TRUE(c.national_identity_resize(4));
		char const* tags[] = {"ENG", "FRA", "PRU", "RUS"};
		char const* names[] = {"England", "France", "Prussia", "Russia"};
		for(uint16_t i = 0; i < 4; ++i) {
			auto const id = dcon::national_identity_id(uint16_t(i + 1));
			context.map_of_national_tags.try_emplace(nations::tag_to_identifying_int(tags[i][0], tags[i][1], tags[i][2]), id);
			c.national_identity.name[id] = state->add_key_utf8(names[i]);
		}
		rus = parsers::get_or_create_nation(*state, dcon::national_identity_id(4));

		EXPECT_TRUE(c.culture_resize(2));
		context.map_of_culture_names.try_emplace("english", dcon::culture_id(1));
		context.map_of_culture_names.try_emplace("french", dcon::culture_id(2));
		EXPECT_TRUE(c.religion_resize(2));
		context.map_of_religion_names.try_emplace("protestant", dcon::religion_id(1));
		context.map_of_religion_names.try_emplace("catholic", dcon::religion_id(2));
		for(auto const& [name, id] : {std::pair{"english", 1}, std::pair{"french", 2}})
			c.culture.name[dcon::culture_id(uint16_t(id))] = state->add_key_win1252(name);
		for(auto const& [name, id] : {std::pair{"protestant", 1}, std::pair{"catholic", 2}})
			c.religion.name[dcon::religion_id(uint8_t(id))] = state->add_key_win1252(name);
		EXPECT_TRUE(c.commodity_resize(2));
		context.map_of_commodity_names.try_emplace("grain", dcon::commodity_id(2));
		EXPECT_TRUE(c.pop_type_resize(2));
		context.map_of_poptypes.try_emplace("farmers", dcon::pop_type_id(1));
		context.map_of_poptypes.try_emplace("soldiers", dcon::pop_type_id(2));
		state->culture_definitions.soldiers = dcon::pop_type_id(2);
		EXPECT_TRUE(c.rebel_type_resize(1));
		context.map_of_rebeltypes.try_emplace("jacobin", parsers::pending_content<dcon::rebel_type_id>{{}, dcon::rebel_type_id(1)});
		EXPECT_TRUE(c.ideology_resize(2));
		context.map_of_ideologies.try_emplace("liberal", parsers::pending_content<dcon::ideology_id>{{}, dcon::ideology_id(2)});
		EXPECT_TRUE(c.factory_type_resize(1));
		context.map_of_factory_names.try_emplace("textile_factory", dcon::factory_type_id(1));
		context.map_of_terrain_types.try_emplace("plains", parsers::terrain_entry{dcon::modifier_id(3), 0});
		context.map_of_unit_types.try_emplace("infantry", dcon::unit_type_id(1));
		context.map_of_unit_types.try_emplace("frigate", dcon::unit_type_id(2));
		EXPECT_TRUE(c.leader_trait_resize(2));
		context.map_of_leader_traits.try_emplace("brave", dcon::leader_trait_id(1));
		context.map_of_leader_traits.try_emplace("veteran", dcon::leader_trait_id(2));
		size_arrays();
	}

	// The builder sizes the arrays keyed by definitions before it reads history; so does a test, the
	// same way, after it adds definitions.
	void size_arrays() {
		dcon::size_all_arrays(*state);
	}

	static dcon::province_id province(uint16_t i) {
		return dcon::province_id(i);
	}
	dcon::nation_id holder(uint16_t identity) const {
		return c.national_identity_get_holder(dcon::national_identity_id(identity));
	}
};

// Runs a reader over a text as the file "f.txt".
template<typename F>
parsers::error_handler read(std::string_view text, F&& reader) {
	parsers::error_handler err("f.txt");
	parsers::token_generator gen(text);
	reader(gen, err);
	return err;
}

} // namespace history_test
