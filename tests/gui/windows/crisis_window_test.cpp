// The crisis page of the diplomacy window on the fixture world with a crisis set by hand: its texts
// by stage, the two sides' goals and backers, the support and back-down buttons, and the fence
// sitters panel with its offers and the join entry.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "commands/peace.hpp"
#include "gamerules/ai/crisis.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/crisis_peace_offer_window.hpp"
#include "gui/windows/diplomacy/crisis_window.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "network/save_stream.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/glyph_text.hpp"
#include "tests/support/planted_window.hpp"
#include "tests/support/window_world.hpp"
#include "text/names.hpp"

namespace windows_crisis_window_test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using test_support::all_of;
template<typename T>
T* one_of(ui::element& e) {
	auto const all = all_of<T>(e);
	return all.size() == 1 ? all[0] : nullptr;
}
// The element of that class on the attacker's (or the defender's) side.
template<typename T>
T* on_side(ui::element& e, bool attacker) {
	for(auto* t : all_of<T>(e))
		if(t->attacker == attacker)
			return t;
	return nullptr;
}

std::vector<command::command_record> take_posts(sys::state& s) {
	std::vector<command::command_record> out;
	(void)command::take_interface_posts(s, [&](command::command_record const& r) { out.push_back(r); });
	return out;
}

// Stands where the diplomacy window routes the crisis window's requests: it records them.
class request_catcher : public ui::window {
public:
	std::vector<ui::diplomacy_dialog> actions;
	std::vector<dcon::nation_id> offer_targets;
	ui::message_result on_message(sys::state&, ui::typed_payload& payload) override {
		if(auto const* a = payload.get<ui::diplomacy_action>()) {
			actions.push_back(a->dialog);
			return ui::message_result::consumed;
		}
		if(auto const* t = payload.get<ui::crisis_offer_target>()) {
			offer_targets.push_back(t->nation);
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

// The game's texts are read from the fixture's folder while the test runs in it.
struct in_fixture_folder {
	test_support::in_folder here{test_support::data_path("mini_world")};
};

struct crisis_world : in_fixture_folder, test_support::window_world {
	dcon::nation_id cor, bel, arn, dul;
	ui::crisis_window* window = nullptr;
	request_catcher catcher;
	ui::element* host = nullptr;

	crisis_world() {
		if(!*this)
			return;
		cor = nation_of("COR");
		bel = nation_of("BEL");
		arn = nation_of("ARN");
		dul = nation_of("DUL");
		auto* diplomacy = dynamic_cast<ui::diplomacy_window*>(open(ui::window_id::diplomacy));
		if(!diplomacy)
			return;
		window = dynamic_cast<ui::crisis_window*>(diplomacy->crisis_window);
		if(!window)
			return;
		host = window->parent;
		window->set_visible(s(), true);
		auto& cr = s().crisis_state;
		if(cr.participants.size() < 8)
			cr.participants.resize(8);
	}
	~crisis_world() {
		if(window)
			window->parent = host;
	}
	bool ready() const {
		return state && cor && bel && arn && dul && window;
	}
	// The window's requests go to the catcher instead of the diplomacy window.
	void catch_requests() {
		window->parent = &catcher;
	}
	dcon::national_identity_id identity(dcon::nation_id n) {
		return dcon::national_identity_id(s().container.identity_holder_of_nation(n).value);
	}
	// A crisis to liberate Belmark's first state for Corvania's tag, Corvania against Belmark.
	void liberation_crisis(uint32_t phase) {
		auto& cr = s().crisis_state;
		cr.type = 2;
		cr.phase = phase;
		cr.primary_attacker = cor;
		cr.primary_defender = bel;
		cr.liberation_tag = identity(cor);
		cr.state = *s().container.state_ownership_of_nation(bel).begin();
		cr.temperature = 57.9f;
		for(auto& e : cr.participants)
			e = sys::crisis_participant{};
	}
	void set_participant(size_t i, dcon::nation_id n, bool attacker, bool fence, dcon::cb_type_id cb = {}, dcon::nation_id target = {}) {
		auto& e = s().crisis_state.participants[i];
		e = sys::crisis_participant{};
		e.id = n;
		e.supports_attacker = attacker ? 1 : 0;
		e.merely_interested = fence ? 1 : 0;
		e.joined_with_offer.wargoal_type = cb;
		e.joined_with_offer.target = target;
		// A goal on a state of its target, so that it has a peace cost.
		if(cb && target) {
			for(auto so : s().container.state_ownership_of_nation(target)) {
				e.joined_with_offer.wargoal_state = s().container.state_instance.definition[so];
				break;
			}
		}
	}
	void update() {
		window->dispatch_update(s());
	}
	std::string tooltip_of(ui::element& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 1000;
		p.bottom = 1000;
		p.font_id = s().ui_data.tooltip_font;
		text::multi_column_layout writer(s(), l, p, 10);
		e.fill_tooltip(s(), 0, 0, writer);
		std::string t;
		test_support::glyph_text glyphs;
		for(auto const& c : l.chunks) {
			if(c.source.is_icon()) {
				t += test_support::glyph_text::icon(c.source);
				continue;
			}
			t += glyphs.of(c, s(), p.font_id) + ' ';
		}
		return t;
	}
	dcon::cb_type_id some_cb() {
		for(auto cb : s().container.cb_type_range())
			return cb;
		return {};
	}
};

TEST(crisis_window, each_stage_shows_its_status_and_the_temperature_only_while_heating_up) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto* status = one_of<ui::crisis_status_text>(*w.window);
	auto* bar = one_of<ui::crisis_temperature_bar>(*w.window);
	auto* title = one_of<ui::crisis_title_text>(*w.window);
	auto* subtitle = one_of<ui::crisis_subtitle_text>(*w.window);
	ASSERT_TRUE(status && bar && title && subtitle);
	struct row {
		uint32_t phase;
		std::string_view status;
		float progress;
	};
	row const rows[] = {{1, "Finding an attacker", 0.0f}, {2, "Finding a defender", 0.0f}, {3, "Heating up", 0.579f}, {0, "No crisis", 0.0f}};
	w.liberation_crisis(1);
	for(auto const& r : rows) {
		s.crisis_state.phase = r.phase;
		w.update();
		EXPECT_EQ(status->text, r.status) << r.phase;
		EXPECT_FLOAT_EQ(bar->progress, r.progress) << r.phase;
		EXPECT_EQ(bar->tooltip_kind(s), r.phase == 3 ? ui::tooltip_behavior::rebuilt_after_updates : ui::tooltip_behavior::no_tooltip);
	}
	s.crisis_state.phase = 3;
	EXPECT_THAT(w.tooltip_of(*bar), HasSubstr(" 57 "));
	EXPECT_THAT(w.tooltip_of(*bar), Not(HasSubstr("57.9")));

	// The liberation's title is the state's name; the tag held by a landed nation reclaims.
	auto const& c = s.container;
	auto const def = c.state_instance.definition[s.crisis_state.state];
	w.update();
	EXPECT_EQ(title->text, text::key_to_plain_string(s, c.state_definition.name[def]));
	EXPECT_THAT(subtitle->text, HasSubstr("reclaims its land"));
	// With no crisis the texts keep what they showed.
	s.crisis_state.type = 0;
	s.crisis_state.phase = 0;
	w.update();
	EXPECT_EQ(title->text, text::key_to_plain_string(s, c.state_definition.name[def]));
	EXPECT_THAT(subtitle->text, HasSubstr("reclaims its land"));
	EXPECT_EQ(status->text, "No crisis");
}

TEST(crisis_window, the_sides_list_their_goals_and_backers_up_to_the_first_empty_entry) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.liberation_crisis(3);
	auto const cb = w.some_cb();
	ASSERT_TRUE(cb);
	w.set_participant(0, w.arn, true, false, cb, w.bel);  // backs the attacker with a goal
	w.set_participant(1, w.dul, false, false);            // backs the defender without one
	w.set_participant(3, w.arn, false, false, cb, w.cor); // after the empty entry: never read
	w.update();

	auto* attacker_goals = on_side<ui::crisis_wargoal_box>(*w.window, true);
	auto* defender_goals = on_side<ui::crisis_wargoal_box>(*w.window, false);
	ASSERT_TRUE(attacker_goals && defender_goals);
	ASSERT_EQ(attacker_goals->contents.size(), 2u);
	auto const& own = attacker_goals->contents[0];
	EXPECT_EQ(own.added_by, w.cor);
	EXPECT_EQ(own.target_nation, w.bel);
	EXPECT_EQ(own.associated_tag, w.identity(w.cor));
	EXPECT_EQ(own.associated_state, s.container.state_instance.definition[s.crisis_state.state]);
	EXPECT_EQ(own.cb, s.military_definitions.crisis_liberate);
	EXPECT_EQ(attacker_goals->contents[1].added_by, w.arn);
	EXPECT_EQ(attacker_goals->contents[1].target_nation, w.bel);
	EXPECT_TRUE(defender_goals->contents.empty());
	// The goal items are made from "wargoal" and answer their goal.
	ASSERT_GE(attacker_goals->subelements.size(), 2u);
	EXPECT_EQ(ui::query_up<ui::wargoal_info>(s, attacker_goals->subelements[1]).added_by, w.arn);

	auto* attacker_backers = on_side<ui::crisis_backers_box>(*w.window, true);
	auto* defender_backers = on_side<ui::crisis_backers_box>(*w.window, false);
	ASSERT_TRUE(attacker_backers && defender_backers);
	EXPECT_EQ(attacker_backers->contents, std::vector<dcon::national_identity_id>{w.identity(w.arn)});
	EXPECT_EQ(defender_backers->contents, std::vector<dcon::national_identity_id>{w.identity(w.dul)});

	// The attacker stands for its own tag, the defender owns the state: no sponsor flag; leaders named.
	EXPECT_EQ(on_side<ui::crisis_sponsor_flag>(*w.window, true)->shown, 0);
	EXPECT_EQ(on_side<ui::crisis_sponsor_flag>(*w.window, false)->shown, 0);
	EXPECT_EQ(on_side<ui::crisis_leader_flag>(*w.window, true)->get_current_nation(s), w.identity(w.cor));
	EXPECT_EQ(on_side<ui::crisis_leader_name>(*w.window, true)->text, text::key_to_plain_string(s, text::get_name(s, w.cor)));
	// Another attacker shows the tag it fights for.
	s.crisis_state.primary_attacker = w.dul;
	w.update();
	EXPECT_EQ(on_side<ui::crisis_sponsor_flag>(*w.window, true)->shown, 1);

	// Hovering the page changes nothing.
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*w.window), 20);
	EXPECT_TRUE(network::state_checksum(s) == before);
}

TEST(crisis_window, a_colonial_crisis_sets_each_colonizer_against_the_other) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	w.liberation_crisis(3);
	auto& cr = s.crisis_state;
	cr.type = 3;
	cr.state = {};
	cr.liberation_tag = {};
	dcon::state_definition_id colony;
	for(auto d : c.state_definition_range()) {
		colony = d;
		break;
	}
	ASSERT_TRUE(colony);
	cr.colony = colony;
	// The fixture has no colony casus belli: one stands in for it.
	s.military_definitions.crisis_colony = w.some_cb();
	(void)c.create_colonization(colony, w.cor);
	auto const second = c.create_colonization(colony, w.bel);
	w.update();
	EXPECT_EQ(one_of<ui::crisis_title_text>(*w.window)->text, text::key_to_plain_string(s, c.state_definition.name[colony]));
	EXPECT_EQ(one_of<ui::crisis_subtitle_text>(*w.window)->text, "A colony is contested");
	// The leaders are the colonizers: no sponsor; each side's own goal is against the other.
	EXPECT_EQ(on_side<ui::crisis_sponsor_flag>(*w.window, true)->shown, 0);
	EXPECT_EQ(on_side<ui::crisis_sponsor_flag>(*w.window, false)->shown, 0);
	auto const& attacking = on_side<ui::crisis_wargoal_box>(*w.window, true)->contents;
	auto const& defending = on_side<ui::crisis_wargoal_box>(*w.window, false)->contents;
	ASSERT_EQ(attacking.size(), 1u);
	ASSERT_EQ(defending.size(), 1u);
	EXPECT_EQ(attacking[0].added_by, w.cor);
	EXPECT_EQ(attacking[0].target_nation, w.bel);
	EXPECT_EQ(attacking[0].associated_state, colony);
	EXPECT_EQ(attacking[0].cb, s.military_definitions.crisis_colony);
	EXPECT_EQ(defending[0].added_by, w.bel);
	EXPECT_EQ(defending[0].target_nation, w.cor);
	// Another attacker stands for the first colonizer; with one colonizer left neither side has a
	// goal of its own and the defender no sponsor.
	cr.primary_attacker = w.dul;
	w.update();
	auto* attacker_sponsor = on_side<ui::crisis_sponsor_flag>(*w.window, true);
	EXPECT_EQ(attacker_sponsor->shown, 1);
	EXPECT_EQ(attacker_sponsor->get_current_nation(s), w.identity(w.cor));
	c.delete_colonization(second);
	cr.primary_defender = w.arn;
	w.update();
	EXPECT_EQ(on_side<ui::crisis_sponsor_flag>(*w.window, false)->shown, 0);
	EXPECT_TRUE(on_side<ui::crisis_wargoal_box>(*w.window, true)->contents.empty());
	EXPECT_TRUE(on_side<ui::crisis_wargoal_box>(*w.window, false)->contents.empty());
}

TEST(crisis_window, a_fence_sitter_supports_a_side_and_a_leader_backs_down) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.catch_requests();
	w.liberation_crisis(3);
	w.set_participant(0, w.arn, true, true);
	s.local_player_nation = w.arn;
	w.update();
	auto* support_attacker = on_side<ui::crisis_support_button>(*w.window, true);
	auto* support_defender = on_side<ui::crisis_support_button>(*w.window, false);
	ASSERT_TRUE(support_attacker && support_defender);
	for(auto* b : {support_attacker, support_defender}) {
		EXPECT_EQ(b->shown, 1);
		EXPECT_FALSE(b->disabled);
	}
	auto const tip = w.tooltip_of(*support_attacker);
	EXPECT_THAT(tip, HasSubstr("[met]The crisis heats up"));
	EXPECT_THAT(tip, HasSubstr("[met]We sit on the fence"));
	(void)take_posts(s);
	support_attacker->button_action(s);
	support_defender->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 2u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::take_sides_in_crisis));
	EXPECT_EQ(command::payload_of<command::take_sides_in_crisis_data>(posts[0]).side, 1);
	EXPECT_EQ(command::payload_of<command::take_sides_in_crisis_data>(posts[1]).side, 0);
	EXPECT_EQ(posts[0].source, w.arn);
	// Run, the side is taken and the buttons hide.
	ASSERT_TRUE(command::can_perform_command(s, posts[0]));
	command::execute_command(s, posts[0]);
	EXPECT_EQ(s.crisis_state.participants[0].merely_interested, 0);
	EXPECT_EQ(s.crisis_state.participants[0].supports_attacker, 1);
	w.update();
	EXPECT_EQ(support_attacker->shown, 0);
	EXPECT_EQ(support_attacker->tooltip_kind(s), ui::tooltip_behavior::no_tooltip);

	// The attacker's leader: no support buttons, the back-down button on the defender's side only.
	s.local_player_nation = w.cor;
	w.update();
	EXPECT_EQ(support_attacker->shown, 0);
	EXPECT_EQ(support_defender->shown, 0);
	auto* back_attacker = on_side<ui::crisis_back_down_button>(*w.window, true);
	auto* back_defender = on_side<ui::crisis_back_down_button>(*w.window, false);
	ASSERT_TRUE(back_attacker && back_defender);
	EXPECT_EQ(back_attacker->shown, 0);
	EXPECT_EQ(back_defender->shown, 1);
	back_attacker->button_action(s);
	EXPECT_TRUE(w.catcher.actions.empty()) << "a hidden button takes no click";
	back_defender->button_action(s);
	EXPECT_EQ(w.catcher.actions, std::vector<ui::diplomacy_dialog>{ui::diplomacy_dialog::crisis_peace_offer});
	// With an offer of its own pending, or before heating up, no back-down.
	command::execute_start_crisis_peace_offer(s, w.cor, command::start_crisis_peace_offer_data{});
	w.update();
	EXPECT_EQ(back_defender->shown, 0);
}

TEST(crisis_window, fence_sitters_take_their_places_and_leaders_make_them_offers) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	w.catch_requests();
	w.liberation_crisis(3);
	w.set_participant(0, w.arn, true, true);
	w.set_participant(1, w.dul, true, false);
	w.set_participant(2, w.dul, false, true);
	w.set_participant(3, w.cor, false, true);
	auto* panel = one_of<ui::crisis_fence_sitters_window>(*w.window);
	ASSERT_NE(panel, nullptr);
	s.local_player_nation = w.cor;
	c.nation.diplomatic_points[w.cor] = 2.0f;
	w.update();
	struct place {
		int16_t x, y;
		dcon::nation_id shows;
	};
	place const places[] = {{0, 0, w.arn}, {70, 0, w.dul}, {140, 0, w.cor}, {0, 75, {}}, {70, 75, {}}, {140, 75, {}}};
	for(int32_t i = 0; i < 6; ++i) {
		auto* e = panel->entries[i];
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->base_data.position_x, places[i].x);
		EXPECT_EQ(e->base_data.position_y, places[i].y);
		EXPECT_EQ(ui::query_up<dcon::nation_id>(s, e), places[i].shows) << i;
		EXPECT_EQ(e->shown, places[i].shows ? 1 : 0) << i;
		auto const hit = e->hit_test(s, 35, 50, ui::mouse_probe::click);
		EXPECT_EQ(hit.under_mouse != nullptr, bool(places[i].shows)) << i;
	}

	// The attacker's leader with two points offers a goal to the second fence sitter.
	auto* offer = one_of<ui::action_button>(*panel->entries[1]);
	ASSERT_NE(offer, nullptr);
	EXPECT_FALSE(offer->disabled);
	offer->button_action(s);
	EXPECT_EQ(w.catcher.offer_targets, std::vector<dcon::nation_id>{w.dul});
	one_of<ui::action_button>(*panel->entries[4])->button_action(s);
	EXPECT_EQ(w.catcher.offer_targets.size(), 1u) << "an entry without a fence sitter sends nothing";
	// The defender's leader with half a point: disabled, yet both conditions it names are met.
	s.local_player_nation = w.bel;
	c.nation.diplomatic_points[w.bel] = 0.5f;
	w.update();
	EXPECT_TRUE(offer->disabled);
	auto const tip = w.tooltip_of(*offer);
	EXPECT_THAT(tip, HasSubstr("Offer a war goal"));
	EXPECT_THAT(tip, HasSubstr("[met]We lead a side"));
	EXPECT_THAT(tip, HasSubstr("[met]The crisis heats up"));
	EXPECT_THAT(tip, Not(HasSubstr("[unmet]")));
}

TEST(crisis_window, a_great_power_off_the_list_joins_and_then_sits_on_the_fence) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	auto& c = s.container;
	w.liberation_crisis(3);
	auto* panel = one_of<ui::crisis_fence_sitters_window>(*w.window);
	ASSERT_TRUE(panel && panel->join);
	EXPECT_EQ(panel->join->base_data.position_x, 137);
	EXPECT_EQ(panel->join->base_data.position_y, 58);
	auto* join = one_of<ui::action_button>(*panel->join);
	ASSERT_NE(join, nullptr);

	s.local_player_nation = w.dul;
	bool const was_great = c.nation.is_great_power.get(w.dul);
	c.nation.is_great_power.set(w.dul, false);
	w.update();
	EXPECT_EQ(panel->join->shown, 0) << "not a great power";
	c.nation.is_great_power.set(w.dul, true);
	c.nation.diplomatic_points[w.dul] = 0.0f;
	c.nation.disarmed_until[w.dul] = sys::date{};
	w.update();
	EXPECT_EQ(panel->join->shown, 1);
	EXPECT_FALSE(join->disabled);
	auto const tip = w.tooltip_of(*join);
	EXPECT_THAT(tip, HasSubstr("[met]We are a great power"));
	EXPECT_THAT(tip, HasSubstr("[unmet]We have a diplomatic point"));

	(void)take_posts(s);
	join->button_action(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 1u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::become_interested_in_crisis));
	EXPECT_EQ(posts[0].source, w.dul);
	ASSERT_TRUE(command::can_perform_command(s, posts[0]));
	command::execute_command(s, posts[0]);
	w.update();
	EXPECT_EQ(panel->join->shown, 0);
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, panel->entries[0]), w.dul) << "the player sits on the fence";
	c.nation.is_great_power.set(w.dul, was_great);
}


TEST(crisis_window, definitions_the_gui_files_lack_make_nothing_and_nothing_breaks) {
	in_fixture_folder here;
	test_support::window_world w;
	ASSERT_TRUE(w);
	auto& s = w.s();
	for(std::string_view name : {"fence_sitter_entry", "join_fence_sitter_entry", "wargoal", "peace_goal_item"})
		s.ui_data.defs_by_name.erase(s.find_key(name));
	auto* diplomacy = dynamic_cast<ui::diplomacy_window*>(w.open(ui::window_id::diplomacy));
	ASSERT_NE(diplomacy, nullptr);
	auto* page = dynamic_cast<ui::crisis_window*>(diplomacy->crisis_window);
	ASSERT_NE(page, nullptr);
	auto* panel = one_of<ui::crisis_fence_sitters_window>(*page);
	ASSERT_NE(panel, nullptr);
	for(auto* e : panel->entries)
		EXPECT_EQ(e, nullptr);
	EXPECT_EQ(panel->join, nullptr);

	// A crisis with a goal and a fence sitter: the boxes keep their items, with nothing to show them.
	auto& cr = s.crisis_state;
	if(cr.participants.size() < 4)
		cr.participants.resize(4);
	dcon::nation_id attacker, defender;
	for(auto war : s.container.war_range()) {
		attacker = s.container.war.primary_attacker[war];
		defender = s.container.war.primary_defender[war];
		break;
	}
	ASSERT_TRUE(attacker && defender);
	cr.type = 2;
	cr.phase = 3;
	cr.primary_attacker = attacker;
	cr.primary_defender = defender;
	cr.liberation_tag = dcon::national_identity_id(s.container.identity_holder_of_nation(attacker).value);
	cr.state = *s.container.state_ownership_of_nation(defender).begin();
	cr.participants[0] = sys::crisis_participant{};
	page->set_visible(s, true);
	page->dispatch_update(s);
	auto* goals = on_side<ui::crisis_wargoal_box>(*page, true);
	ASSERT_NE(goals, nullptr);
	EXPECT_EQ(goals->contents.size(), 1u);
	EXPECT_TRUE(goals->subelements.empty());
	auto const before = network::state_checksum(s);
	EXPECT_GT(w.hover_subtree(*page), 5);
	EXPECT_TRUE(network::state_checksum(s) == before);

	// The crisis peace offer without goal rows still sends; without its own definition it is not made.
	s.local_player_nation = attacker;
	auto* d = ui::open_crisis_peace_offer_window(s);
	ASSERT_NE(d, nullptr);
	EXPECT_TRUE(one_of<ui::crisis_peace_goal_listbox>(*d)->rows.empty());
	(void)take_posts(s);
	d->send(s);
	EXPECT_EQ(take_posts(s).size(), 2u);
	test_support::plant_window(s, ui::window_id::crisis_peace_offer, nullptr);
	s.ui_data.defs_by_name.erase(s.find_key("setuppeacedialog"));
	EXPECT_EQ(ui::open_crisis_peace_offer_window(s), nullptr);
}

// ---- the crisis peace offer ----

TEST(crisis_peace_offer, opens_with_nothing_selected_and_sends_start_chosen_goals_and_send) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.liberation_crisis(3);
	auto const cb = w.some_cb();
	ASSERT_TRUE(cb);
	w.set_participant(0, w.arn, true, false, cb, w.bel);
	w.set_participant(1, w.dul, false, false, cb, w.cor);
	s.local_player_nation = w.cor;
	auto* d = ui::open_crisis_peace_offer_window(s);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->parent, ui::window_of(s, ui::window_id::diplomacy));
	EXPECT_EQ(d->goal_selected, std::vector<bool>(3, false));
	EXPECT_EQ(ui::query_up<dcon::nation_id>(s, one_of<ui::peace_side_panel>(*d)), w.bel) << "the other leader";
	auto* list = one_of<ui::crisis_peace_goal_listbox>(*d);
	ASSERT_NE(list, nullptr);
	// The attacker's demand lists its side's goals: its own and Arnland's.
	EXPECT_EQ(list->items, (std::vector<uint32_t>{0, 1}));
	EXPECT_EQ(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: 0");
	auto* send = one_of<ui::action_button>(*d);
	ASSERT_NE(send, nullptr);
	EXPECT_FALSE(send->disabled);

	// Arnland's goal chosen: its cost is the total, and the offer carries exactly it.
	auto* select = one_of<ui::crisis_peace_goal_select_button>(*list->rows[1]);
	ASSERT_NE(select, nullptr);
	select->button_action(s);
	EXPECT_EQ(select->frame, 1);
	auto const goal = nations::get_crisis_wargoal(s, 1);
	int32_t const cost = military::peace_cost(s, dcon::war_id{}, goal.cb, goal.added_by, goal.target_nation,
		goal.secondary_nation, goal.state, goal.wargoal_tag);
	ASSERT_GT(cost, 0);
	EXPECT_EQ(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: " + std::to_string(cost));
	// Offer mode lists the other side's goal and carries nothing selected.
	(void)ui::send_up(one_of<ui::peace_side_panel>(*d), s, ui::bool_setting{true});
	EXPECT_EQ(list->items, std::vector<uint32_t>{2});
	EXPECT_EQ(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: 0");
	(void)ui::send_up(one_of<ui::peace_side_panel>(*d), s, ui::bool_setting{false});

	(void)take_posts(s);
	send->button_action(s);
	EXPECT_FALSE(d->is_visible());
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 3u);
	EXPECT_EQ(posts[0].type, uint8_t(command::command_type::start_crisis_peace_offer));
	EXPECT_EQ(command::payload_of<command::start_crisis_peace_offer_data>(posts[0]).is_concession, 0);
	EXPECT_EQ(posts[1].type, uint8_t(command::command_type::add_to_crisis_peace_offer));
	auto const added = command::payload_of<command::add_to_crisis_peace_offer_data>(posts[1]);
	EXPECT_EQ(added.added_by, w.arn);
	EXPECT_EQ(added.target, w.bel);
	EXPECT_EQ(added.cb, cb);
	EXPECT_EQ(posts[2].type, uint8_t(command::command_type::send_crisis_peace_offer));
	for(auto const& r : posts)
		EXPECT_EQ(r.source, w.cor);
	ASSERT_TRUE(command::can_perform_command(s, posts[0]));
	command::execute_command(s, posts[0]);
	auto const offer = dcon::peace_offer_id(s.container.pending_peace_offer_of_nation(w.cor).value);
	ASSERT_TRUE(s.container.peace_offer_is_valid(offer));
	EXPECT_TRUE(s.container.peace_offer.is_crisis_offer.get(offer));
}

TEST(crisis_peace_offer, a_goal_that_moved_or_came_later_never_counts) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.liberation_crisis(3);
	auto const cb = w.some_cb();
	w.set_participant(0, w.arn, true, false, cb, w.bel);
	w.set_participant(1, w.dul, true, false, cb, w.bel);
	s.local_player_nation = w.cor;
	auto* d = ui::open_crisis_peace_offer_window(s);
	ASSERT_NE(d, nullptr);
	ASSERT_EQ(d->goal_selected.size(), 3u);
	(void)ui::send_up(one_of<ui::crisis_peace_goal_listbox>(*d), s, ui::crisis_goal_toggle{1});
	ASSERT_TRUE(d->goal_selected[1]);
	ASSERT_NE(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: 0");

	// Arnland leaves: Dulmere's goal is now goal 1, which the player never picked.
	s.crisis_state.participants[0] = s.crisis_state.participants[1];
	s.crisis_state.participants[1] = sys::crisis_participant{};
	d->dispatch_update(s);
	EXPECT_EQ(nations::get_crisis_wargoal(s, 1).added_by, w.dul);
	EXPECT_EQ(one_of<ui::peace_offer_cost_text>(*d)->text, "Total: 0");
	(void)take_posts(s);
	d->send(s);
	auto const posts = take_posts(s);
	ASSERT_EQ(posts.size(), 2u) << "start and send, no goal";

	// A goal that joins after the dialog opened is listed, shows unselected and takes no click.
	d = ui::open_crisis_peace_offer_window(s);
	ASSERT_EQ(d->goal_selected.size(), 2u);
	w.set_participant(1, w.arn, true, false, cb, w.bel);
	d->dispatch_update(s);
	auto* list = one_of<ui::crisis_peace_goal_listbox>(*d);
	EXPECT_EQ(list->items, (std::vector<uint32_t>{0, 1, 2}));
	auto* late = one_of<ui::crisis_peace_goal_select_button>(*list->rows[2]);
	late->button_action(s);
	EXPECT_EQ(late->frame, 0);
	EXPECT_EQ(d->goal_selected.size(), 2u);
	EXPECT_FALSE(d->counts(s, 2));

	// Out of heating up, the send posts nothing at all.
	s.crisis_state.phase = 2;
	(void)take_posts(s);
	d->send(s);
	EXPECT_TRUE(take_posts(s).empty());
}

TEST(crisis_peace_offer, the_other_leader_weighs_the_heat_and_the_sides_strength) {
	crisis_world w;
	ASSERT_TRUE(w.ready());
	auto& s = w.s();
	w.liberation_crisis(3);
	s.local_player_nation = w.cor;
	auto* d = ui::open_crisis_peace_offer_window(s);
	ASSERT_NE(d, nullptr);
	auto* send = one_of<ui::action_button>(*d);
	ASSERT_NE(send, nullptr);
	s.console_cheats.always_accept_deals = 1;
	struct row {
		float temperature;
		bool concession;
	};
	for(auto const r : {row{49.9f, true}, row{49.9f, false}, row{0.0f, true}}) {
		s.crisis_state.temperature = r.temperature;
		d->is_concession = r.concession;
		EXPECT_FALSE(d->predicted_acceptance(s)) << r.temperature << " " << r.concession;
		EXPECT_THAT(w.tooltip_of(*send), HasSubstr("They will refuse.")) << "the cheat does not force it";
	}
	s.console_cheats.always_accept_deals = 0;

	// From 50 on, the other leader weighs the sides' strength: Arnland backs the attacker, Dulmere the
	// defender, and Belmark, the defender's leader, makes the proposal to Corvania.
	auto& c = s.container;
	w.set_participant(0, w.arn, true, false);
	w.set_participant(1, w.dul, false, false);
	s.local_player_nation = w.bel;
	d = ui::open_crisis_peace_offer_window(s);
	ASSERT_NE(d, nullptr);
	ASSERT_EQ(d->goal_selected.size(), 1u) << "the attacker's own goal only";
	s.crisis_state.temperature = 50.0f;
	struct weigh {
		float attacker, defender;
		bool concession, all_selected, accepted;
	};
	weigh const cases[] = {
		{60, 100, false, false, true},  // far weaker: accepts anything
		{70, 100, true, false, true},   // weaker: accepts an offer
		{70, 100, false, false, false}, // but no demand
		{80, 100, true, true, true},    // as strong: an offer of every goal of its side
		{80, 100, true, false, false},  // not one that leaves a goal out
		{80, 100, false, true, false},  // and never a demand
	};
	for(auto const& k : cases) {
		c.nation.military_score[w.arn] = uint16_t(k.attacker);
		c.nation.military_score[w.dul] = uint16_t(k.defender);
		ASSERT_FLOAT_EQ(ai::compare_crisis_strength(s).attacker_side, k.attacker);
		ASSERT_FLOAT_EQ(ai::compare_crisis_strength(s).defender_side, k.defender);
		d->is_concession = k.concession;
		d->goal_selected[0] = k.all_selected;
		EXPECT_EQ(d->predicted_acceptance(s), k.accepted) << k.attacker << " " << k.concession << " " << k.all_selected;
	}
	// A far weaker side accepts at 50, not below.
	c.nation.military_score[w.arn] = 60;
	d->is_concession = false;
	ASSERT_TRUE(d->predicted_acceptance(s));
	s.crisis_state.temperature = 49.9f;
	EXPECT_FALSE(d->predicted_acceptance(s));
	// A player-run leader is asked: no prediction line.
	s.local_player_nation = w.cor;
	d = ui::open_crisis_peace_offer_window(s);
	c.nation.is_player_controlled.set(w.bel, true);
	EXPECT_THAT(w.tooltip_of(*send), Not(HasSubstr("They will")));
	c.nation.is_player_controlled.set(w.bel, false);
}

} // namespace

} // namespace windows_crisis_window_test
