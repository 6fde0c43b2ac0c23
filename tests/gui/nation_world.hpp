// A small nation world for the value texts and the politics elements: the player and another
// nation whose window answers it (and an ideology), a state of two owned provinces and a foreign
// one, a great power, a party, a government, modifiers, a technology and localised keys. Texts are
// laid out in the bitmap font, whose glyph ids are the characters.
#pragma once

#include <string>
#include <string_view>

#include "core/container_sizing.hpp"
#include "gamerules/economy/economy.hpp"
#include "gui/framework/typed_payload.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "tests/support/answering.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"

namespace gui_test {

// Answers its nation and ideology queries.
using answering_window = test_support::answering<dcon::nation_id, dcon::ideology_id>;


struct nation_world : gui_text_world {
	answering_window window;
	dcon::data_container& c = s().container;
	dcon::nation_id player, other;
	dcon::province_id home, second, foreign;
	dcon::state_definition_id definition_of_state;
	dcon::state_instance_id owned_state;
	dcon::ideology_id liberal, reactionary;
	dcon::political_party_id party;
	dcon::government_type_id government;
	dcon::modifier_id continent, national_value, school;
	dcon::technology_id steam;

	nation_world() {
		(void)c.create_commodity(); // the money good
		player = c.create_nation();
		other = c.create_nation();
		home = c.create_province();
		second = c.create_province();
		foreign = c.create_province();
		definition_of_state = c.create_state_definition();
		owned_state = c.create_state_instance();
		liberal = c.create_ideology();
		reactionary = c.create_ideology();
		party = c.create_political_party();
		government = c.create_government_type();
		continent = c.create_modifier();
		national_value = c.create_modifier();
		school = c.create_modifier();
		steam = c.create_technology();
		dcon::size_all_arrays(s());

		s().local_player_nation = player;
		window.value<dcon::nation_id>() = other;
		for(auto p : {home, second, foreign})
			c.abstract_state_membership_set_state(p, definition_of_state);
		c.state_instance.definition[owned_state] = definition_of_state;
		c.state_ownership_set_nation(owned_state, other);
		c.province_ownership_set_nation(home, other);
		c.province_ownership_set_nation(second, other);
		c.province_ownership_set_nation(foreign, player);
		for(auto p : {home, second, foreign})
			c.province.continent[p] = continent;
		c.nation.capital[player] = foreign;
		c.nation.capital[other] = home;

		c.ideology.name[liberal] = localise("liberal", "Liberal");
		c.ideology.name[reactionary] = localise("reactionary", "Reactionary");
		c.ideology.color[liberal] = 0x00C08040u;
		c.ideology.color[reactionary] = 0x00102030u;
		c.political_party.name[party] = localise("ARN_liberal", "Freedom Party");
		c.political_party.ideology[party] = liberal;
		c.nation.ruling_party[other] = party;
		c.government_type.name[government] = localise("democracy", "Democracy");
		c.nation.government_type[other] = government;
		c.province.name[home] = localise("PROV1", "Harbour");
		c.province.name[foreign] = localise("PROV3", "Ridge");
		c.modifier.name[continent] = localise("north", "Northland");
		c.modifier.name[national_value] = localise("nv_order", "Order");
		c.modifier.name[school] = localise("army_school", "Army School");
		c.technology.name[steam] = localise("steam", "Steam");
	}

	dcon::text_key localise(std::string_view key, std::string_view text) {
		auto const k = s().add_key_win1252(key);
		s().set_localised_text(k, s().add_locale_data_utf8(text));
		return k;
	}
	float& demographic(dcon::nation_id n, int32_t row) {
		return c.nation.demographics.get(n, demographics::key(row));
	}
	float& modifier(dcon::nation_id n, sys::national_mod_offsets m) {
		return c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
	}

	// The element made in the window from a text definition, updated once.
	template<typename T>
	T& made(int16_t w = 200, int16_t h = 20) {
		window.add_child_to_front(ui::make_element<T>(s(), definition(ui::element_kind::text, w, h)));
		auto& e = *static_cast<T*>(window.child_at(0));
		e.on_update(s());
		return e;
	}
	template<typename T>
	std::string shown() {
		return made<T>().text;
	}
	// The tooltip the element writes, as one string, and its line count.
	struct tooltip {
		std::string text;
		int32_t lines = 0;
	};
	tooltip tooltip_of(ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 1000;
		p.bottom = 1000;
		p.font_id = garamond;
		text::multi_column_layout writer(s(), l, p, 10);
		e.fill_tooltip(s(), 0, 0, writer);
		test_support::glyph_text glyphs;
		return tooltip{glyphs.of(l, s(), p.font_id), l.number_of_lines};
	}
};

} // namespace gui_test
