// The diplomacy window on a copy of the fixture world whose GUI files define no declare-war,
// casus-belli or great-power choice dialog and no flag list element (a mod that relies on the base
// game's interface files), with a program that has no stand-in for them either: the buttons that would open those dialogs are disabled and say why, and
// standard error names each missing definition once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "core/definitions/cb_flags.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/country_facts.hpp"
#include "gui/windows/diplomacy/crisis_window.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/mod_shaped_world.hpp"
#include "tests/support/window_world.hpp"
#include "text/fonts.hpp"
#include "text/localisation.hpp"
#include "text/locales.hpp"

namespace windows_missing_dialogs_test {

namespace {

using test_support::all_of;

constexpr std::string_view no_window_line = "The game's interface files define no such window.";

// The fixture world copied with the definitions of those names renamed away.
std::filesystem::path world_without(std::filesystem::path const& into,
	std::vector<std::pair<std::string_view, std::string_view>> const& file_and_name) {
	auto const world = into / "world";
	std::filesystem::copy(test_support::data_path("mini_world"), world, std::filesystem::copy_options::recursive);
	for(auto const& [file, name] : file_and_name) {
		auto const path = world / "interface" / file;
		auto text = test_support::read_file(path);
		std::string const line = "name = \"" + std::string(name) + "\"";
		auto const at = text.find(line);
		EXPECT_NE(at, std::string::npos) << name;
		if(at == std::string::npos)
			continue;
		text.replace(at, line.size(), "name = \"" + std::string(name) + "_not_here\"");
		std::FILE* out = std::fopen(path.c_str(), "wb");
		EXPECT_NE(out, nullptr);
		if(out) {
			std::fwrite(text.data(), 1, text.size(), out);
			std::fclose(out);
		}
	}
	return world;
}

struct home_and_world {
	test_support::temp_home home;
	// Neither the world nor the program has those dialogs.
	test_support::assets_without_world_interface assets;
	std::filesystem::path world = world_without(home.dir.path(), {{"diplomacy_actions.gui", "declarewardialog"},
		{"diplomacy_actions.gui", "makecbdialog"}, {"diplomacy_actions.gui", "gpselectdiplomacydialog"},
		{"ui_kinds.gui", "flag_list_flag"}});
};

struct lacking_world : home_and_world, test_support::window_world {
	ui::diplomacy_window* window = nullptr;
	dcon::nation_id player;

	lacking_world() : window_world(world) {
		if(!*this)
			return;
		{
			test_support::in_folder const here(world);
			text::load_game_localisation(s(), text::content_localisation_folders(s()), text::localisation_column("en-US"));
			if(auto const locale = text::current_locale(s()))
				text::load_locale_localisation(s(), locale);
		}
		window = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
		player = s().local_player_nation;
	}
	void select(dcon::nation_id n, ui::diplomacy_pane tab) {
		(void)ui::send_up(window, s(), ui::diplomacy_select_nation{n});
		(void)ui::send_up(window, s(), ui::diplomacy_tab{tab});
		window->dispatch_update(s());
	}
	ui::diplomacy_command_button* button(ui::diplomacy_command a) {
		for(auto* b : all_of<ui::diplomacy_command_button>(*window))
			if(b->action == a)
				return b;
		return nullptr;
	}
	// The tooltip's text, chunks joined by spaces.
	std::string tooltip(ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 2000;
		p.bottom = 4000;
		p.font_id = s().ui_data.tooltip_font;
		text::multi_column_layout contents(s(), l, p, 10);
		e.fill_tooltip(s(), 0, 0, contents);
		auto const font = p.font_id;
		test_support::glyph_text glyphs;
		std::string out;
		for(auto const& c : l.chunks)
			if(!c.glyphs.empty())
				out += glyphs.of(c, s(), font) + " ";
		return out;
	}
	// One line of the tooltip's words, spaces made single, for a search of the line.
	std::string words(ui::element& e) {
		std::string out;
		for(char ch : tooltip(e))
			if(ch != ' ' || (!out.empty() && out.back() != ' '))
				out.push_back(ch);
		return out;
	}
};

size_t count_of(std::string const& text, std::string const& line) {
	size_t n = 0;
	for(auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
		++n;
	return n;
}

TEST(missing_dialogs, buttons_whose_dialog_the_files_lack_are_disabled_and_say_so_and_each_lack_is_named_once) {
	testing::internal::CaptureStderr();
	std::string reported;
	{
		lacking_world w;
		if(!w || !w.window) {
			reported = testing::internal::GetCapturedStderr();
			FAIL() << "the world or its diplomacy window could not be made\n" << reported;
		}
		auto& s = w.s();
		auto& c = s.container;
		EXPECT_EQ(w.window->dialogs.war, nullptr);
		EXPECT_EQ(w.window->dialogs.make_cb, nullptr);
		EXPECT_EQ(w.window->dialogs.great_power, nullptr);
		EXPECT_EQ(w.window->dialogs.crisis_offer, nullptr);
		(void)command::take_interface_posts(s, [](command::command_record const&) { });

		// The buttons stand where each would be enabled, and asks its window for a dialog it lacks.
		struct case_t {
			char const* what;
			ui::element* button;
			bool allowed; // its own conditions hold
		};
		std::vector<case_t> cases;

		// Declare war and Justify war against the player's overlord (the fixture's player is a subject),
		// with a casus belli held against it and the points for both.
		auto const overlord = c.nation_get_ruler(w.player);
		ASSERT_TRUE(overlord);
		dcon::cb_type_id conquest;
		for(auto const cb : c.cb_type_range())
			if(!conquest && (c.cb_type.type_bits[cb] & military::cb_flag::po_demand_state) != 0)
				conquest = cb;
		ASSERT_TRUE(conquest);
		c.cb_type.type_bits[conquest] = military::cb_flag::po_demand_state;
		(void)c.nation.available_cbs.push_back(w.player, military::available_cb{sys::date{}, overlord.value, conquest.value});
		c.nation.diplomatic_points[w.player] = 100.0f;
		w.select(overlord, ui::diplomacy_pane::great_powers);
		for(auto const a : {ui::diplomacy_command::war_or_peace, ui::diplomacy_command::make_cb}) {
			auto* b = w.button(a);
			ASSERT_NE(b, nullptr);
			cases.push_back({a == ui::diplomacy_command::make_cb ? "justify war" : "declare war", b, b->allowed(s, overlord)});
		}
		for(auto& k : cases)
			k.button->on_update(s);
		std::vector<bool> disabled;
		std::vector<std::string> tips;
		for(auto const& k : cases) {
			disabled.push_back(static_cast<ui::button*>(k.button)->disabled);
			tips.push_back(w.words(*k.button));
			static_cast<ui::button*>(k.button)->button_action(s);
		}

		// The four influence actions that choose a rival great power, against a lesser nation where the
		// player is a great power with influence and a friendly standing.
		dcon::nation_id minor;
		for(auto const n : c.nation_range())
			if(!minor && n != w.player && n != overlord && c.nation.owned_province_count[n] != 0)
				minor = n;
		ASSERT_TRUE(minor);
		c.nation.is_great_power.set(minor, false);
		c.nation.is_great_power.set(w.player, true);
		auto const influence = c.find_gp_relationship(minor, w.player) ? c.find_gp_relationship(minor, w.player)
																		: c.create_gp_relationship(minor, w.player);
		c.gp_relationship.influence[influence] = 500.0f;
		c.gp_relationship.status[influence] = nations::influence::level_friendly;
		w.select(minor, ui::diplomacy_pane::great_powers);
		size_t const influence_first = cases.size();
		for(auto const a : {ui::diplomacy_command::discredit_advisors, ui::diplomacy_command::expel_advisors,
				ui::diplomacy_command::ban_embassy, ui::diplomacy_command::decrease_opinion}) {
			auto* b = w.button(a);
			ASSERT_NE(b, nullptr);
			cases.push_back({"influence action", b, b->allowed(s, minor)});
		}
		for(size_t i = influence_first; i < cases.size(); ++i) {
			auto& b = *static_cast<ui::button*>(cases[i].button);
			b.on_update(s);
			disabled.push_back(b.disabled);
			tips.push_back(w.words(b));
			b.button_action(s);
		}

		// Add war goal, which the war goal cheat allows against anyone.
		s.console_cheats.always_allow_wargoals = 1;
		w.select(minor, ui::diplomacy_pane::wars);
		auto const adds = all_of<ui::add_wargoal_button>(*w.window);
		ASSERT_EQ(adds.size(), 1u);
		cases.push_back({"add war goal", adds[0], ui::can_add_wargoal_against(s, minor)});
		adds[0]->on_update(s);
		disabled.push_back(adds[0]->disabled);
		tips.push_back(w.words(*adds[0]));
		adds[0]->button_action(s);
		s.console_cheats.always_allow_wargoals = 0;

		// The crisis window's offer rows, for the attacker's leader with the points to offer, while the
		// crisis heats up with one fence sitter and one backer on each side's list.
		auto const cor = w.nation_of("COR");
		auto const bel = w.nation_of("BEL");
		auto const arn = w.nation_of("ARN");
		auto const dul = w.nation_of("DUL");
		ASSERT_TRUE(cor && bel && arn && dul);
		auto& cr = s.crisis_state;
		cr.participants.assign(8, sys::crisis_participant{});
		cr.type = 2;
		cr.phase = 3;
		cr.primary_attacker = cor;
		cr.primary_defender = bel;
		cr.liberation_tag = dcon::national_identity_id(c.identity_holder_of_nation(cor).value);
		cr.state = *c.state_ownership_of_nation(bel).begin();
		cr.temperature = 50.0f;
		auto set = [&](size_t i, dcon::nation_id n, bool attacker, bool fence) {
			auto& e = cr.participants[i];
			e.id = n;
			e.supports_attacker = attacker ? 1 : 0;
			e.merely_interested = fence ? 1 : 0;
		};
		set(0, arn, true, true);
		set(1, dul, true, false);
		s.local_player_nation = cor;
		c.nation.diplomatic_points[cor] = 2.0f;
		w.select(bel, ui::diplomacy_pane::crisis);
		auto* crisis = dynamic_cast<ui::crisis_window*>(w.window->crisis_window);
		ASSERT_NE(crisis, nullptr);
		crisis->dispatch_update(s);
		auto const sitters = all_of<ui::crisis_fence_sitter_entry>(*crisis);
		ASSERT_FALSE(sitters.empty());
		auto const offers = all_of<ui::action_button>(*sitters[0]);
		ASSERT_EQ(offers.size(), 1u);
		// (The same crisis enables the offer where the dialog is made: crisis_window_test.)
		cases.push_back({"crisis offer", offers[0], true});
		disabled.push_back(offers[0]->disabled);
		tips.push_back(w.words(*offers[0]));
		offers[0]->button_action(s);

		ASSERT_EQ(disabled.size(), cases.size());
		for(size_t i = 0; i < cases.size(); ++i) {
			EXPECT_TRUE(cases[i].allowed) << cases[i].what << ": the case does not stand where it would be enabled";
			EXPECT_TRUE(disabled[i]) << cases[i].what;
			EXPECT_NE(tips[i].find(no_window_line), std::string::npos) << cases[i].what << ": " << tips[i];
		}
		// Nothing was posted or shown by the presses.
		size_t posted = 0;
		(void)command::take_interface_posts(s, [&](command::command_record const&) { ++posted; });
		EXPECT_EQ(posted, 0u);
		reported = testing::internal::GetCapturedStderr();
	}
	for(auto const name : {"declarewardialog", "makecbdialog", "gpselectdiplomacydialog", "flag_list_flag"})
		EXPECT_EQ(count_of(reported, std::string("missing GUI definition ") + name + "\n"), 1u) << name << "\n" << reported;
}

} // namespace

} // namespace windows_missing_dialogs_test
