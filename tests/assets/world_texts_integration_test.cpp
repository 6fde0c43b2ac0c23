// The worlds the project ships name no key without a text: every text their interface files name,
// and every key the scenario builder makes from their data (names, descriptions, event titles and
// options, war names, unit types), has a text in the world's own localisation tables, not only in the program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/interface/gui_element_definition.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gamerules/culture/research.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/localisation.hpp"
#include "text/names.hpp"
#include "worldgen/worldgen.hpp"

namespace world_texts_integration_test {

namespace {

namespace fsys = std::filesystem;

// The world's scenario with only the world's own tables loaded (the program's, which fill the keys
// a game leaves without text, are left out).
std::unique_ptr<sys::state> world_with_its_own_texts(fsys::path const& folder) {
	test_support::in_folder const here(folder);
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler err;
	sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
	EXPECT_FALSE(err.fatal) << err.errors();
	auto folders = text::content_localisation_folders(*s);
	folders.program = {};
	text::load_localisation(*s, "en-US", folders);
	return s;
}

// "<where> names <key>" for every key without a text of the world's, one line each.
struct offences {
	sys::state const& s;
	std::vector<std::string> lines;
	void check(dcon::text_key key, std::string const& where) {
		if(key && !text::is_localised(s, key))
			lines.push_back(where + " names " + std::string(s.to_string_view(key)));
	}
	std::string text() const {
		std::string out;
		for(auto const& l : lines)
			out += "  " + l + "\n";
		return out;
	}
};

std::string name_of(sys::state const& s, uint32_t key) {
	return key ? std::string(s.to_string_view(dcon::text_key(key))) : std::string("(unnamed)");
}

// Every text and button of the world's interface files, by "window/element"; answers how many
// elements name a text.
int32_t check_interface_texts(sys::state const& s, offences& out) {
	auto const& gui = s.ui_definitions.gui;
	std::map<size_t, size_t> parent; // child index -> window index
	for(size_t i = 0; i < gui.size(); ++i)
		if(ui::get_kind(gui[i]) == ui::element_kind::window)
			for(uint32_t c = 0; c < gui[i].data.window.child_count; ++c)
				parent[size_t(gui[i].data.window.first_child) - 1 + c] = i;
	auto path_of = [&](size_t i) {
		std::string path = name_of(s, gui[i].name);
		for(auto p = parent.find(i); p != parent.end(); p = parent.find(p->second))
			path = name_of(s, gui[p->second].name) + "/" + path;
		return path;
	};
	int32_t named = 0;
	for(size_t i = 0; i < gui.size(); ++i) {
		auto const kind = ui::get_kind(gui[i]);
		auto const key = kind == ui::element_kind::text ? gui[i].data.text.text
			: kind == ui::element_kind::button ? gui[i].data.button.text : 0;
		if(key == 0)
			continue;
		++named;
		out.check(dcon::text_key(key), "interface " + path_of(i));
	}
	return named;
}

template<typename Range, typename Key>
void check_rows(sys::state const& s, offences& out, std::string const& kind, Range range, Key key_of) {
	for(auto id : range) {
		auto const key = key_of(id);
		out.check(key, kind + " " + name_of(s, key.value));
	}
}

// The keys the builder made from the world's data: what the windows, tooltips and messages show
// for each named thing.
void check_data_texts(sys::state const& s, offences& out) {
	auto const& c = s.container;
	check_rows(s, out, "nation", c.national_identity_range(), [&](auto id) { return c.national_identity.name[id]; });
	check_rows(s, out, "nation adjective", c.national_identity_range(), [&](auto id) { return c.national_identity.adjective[id]; });
	check_rows(s, out, "province", c.province_range(), [&](auto id) { return c.province.name[id]; });
	check_rows(s, out, "state", c.state_definition_range(), [&](auto id) { return c.state_definition.name[id]; });
	check_rows(s, out, "party", c.political_party_range(), [&](auto id) { return c.political_party.name[id]; });
	check_rows(s, out, "pop type", c.pop_type_range(), [&](auto id) { return c.pop_type.name[id]; });
	check_rows(s, out, "culture group", c.culture_group_range(), [&](auto id) { return c.culture_group.name[id]; });
	check_rows(s, out, "culture", c.culture_range(), [&](auto id) { return c.culture.name[id]; });
	check_rows(s, out, "religion", c.religion_range(), [&](auto id) { return c.religion.name[id]; });
	check_rows(s, out, "ideology group", c.ideology_group_range(), [&](auto id) { return c.ideology_group.name[id]; });
	check_rows(s, out, "ideology", c.ideology_range(), [&](auto id) { return c.ideology.name[id]; });
	check_rows(s, out, "issue", c.issue_range(), [&](auto id) { return c.issue.name[id]; });
	check_rows(s, out, "issue option", c.issue_option_range(), [&](auto id) { return c.issue_option.name[id]; });
	check_rows(s, out, "reform", c.reform_range(), [&](auto id) { return c.reform.name[id]; });
	check_rows(s, out, "reform option", c.reform_option_range(), [&](auto id) { return c.reform_option.name[id]; });
	check_rows(s, out, "government", c.government_type_range(), [&](auto id) { return c.government_type.name[id]; });
	check_rows(s, out, "rebel type", c.rebel_type_range(), [&](auto id) { return c.rebel_type.name[id]; });
	check_rows(s, out, "good", c.commodity_range(), [&](auto id) { return c.commodity.name[id]; });
	check_rows(s, out, "factory", c.factory_type_range(), [&](auto id) { return c.factory_type.name[id]; });
	check_rows(s, out, "factory description", c.factory_type_range(), [&](auto id) { return c.factory_type.description[id]; });
	check_rows(s, out, "leader trait", c.leader_trait_range(), [&](auto id) { return c.leader_trait.name[id]; });
	for(auto const& u : s.military_definitions.unit_definitions)
		out.check(u.name, "unit type " + name_of(s, u.name.value));
	// A folder's category is named by a key of its own, which the world's texts must give too.
	std::set<std::string> categories;
	for(auto const& f : s.culture_definitions.tech_folders) {
		out.check(f.name, "technology folder " + name_of(s, f.name.value));
		categories.insert(std::string(culture::get_tech_category_name(f.category)));
	}
	for(auto const& category : categories)
		if(auto const key = s.find_key(category); !key || !text::is_localised(s, key))
			out.lines.push_back("technology category names " + category);
	check_rows(s, out, "technology", c.technology_range(), [&](auto id) { return c.technology.name[id]; });
	check_rows(s, out, "invention", c.invention_range(), [&](auto id) { return c.invention.name[id]; });
	check_rows(s, out, "casus belli", c.cb_type_range(), [&](auto id) { return c.cb_type.name[id]; });
	check_rows(s, out, "casus belli description", c.cb_type_range(), [&](auto id) { return c.cb_type.long_desc[id]; });
	check_rows(s, out, "war name", c.cb_type_range(), [&](auto id) { return c.cb_type.war_name[id]; });
	check_rows(s, out, "national focus", c.national_focus_range(), [&](auto id) { return c.national_focus.name[id]; });
	check_rows(s, out, "decision", c.decision_range(), [&](auto id) { return c.decision.name[id]; });
	// terrains, climates, continents, the rules' modifiers, national values, event modifiers, crimes
	check_rows(s, out, "modifier", c.modifier_range(), [&](auto id) { return c.modifier.name[id]; });
	auto events = [&](std::string const& kind, auto range, auto const& table) {
		check_rows(s, out, kind + " title", range, [&](auto id) { return table.name[id]; });
		check_rows(s, out, kind + " description", range, [&](auto id) { return table.description[id]; });
		for(auto id : range)
			for(auto const& o : table.options[id])
				out.check(o.name, kind + " option of " + name_of(s, table.name[id].value));
	};
	events("event", c.national_event_range(), c.national_event);
	events("province event", c.provincial_event_range(), c.provincial_event);
}

TEST(world_texts, the_fixture_world_has_a_text_for_every_key_it_names) {
	auto s = world_with_its_own_texts(test_support::data_path("mini_world"));
	offences out{ *s, {} };
	EXPECT_GT(check_interface_texts(*s, out), 100); // the fixture's windows are read
	check_data_texts(*s, out);
	EXPECT_TRUE(out.lines.empty()) << out.lines.size() << " keys without a text of the fixture's:\n" << out.text();
}

TEST(world_texts, a_generated_world_has_a_text_for_every_key_it_names) {
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{ 7, 0.25 }, folder.path(), error)) << error;
	auto s = world_with_its_own_texts(folder.path());
	offences out{ *s, {} };
	EXPECT_GT(check_interface_texts(*s, out), 100); // the copied windows are read
	check_data_texts(*s, out);
	EXPECT_TRUE(out.lines.empty()) << out.lines.size() << " keys without a text of the generated world's:\n" << out.text();
}

} // namespace

} // namespace world_texts_integration_test
