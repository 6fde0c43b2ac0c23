// The bodies of the military notifications (wars, war goals, peace answers, sieges, mobilisation,
// leaders, fabrications, crisis sides), written as the interface writes them on the fixture world with
// the program's English texts: each posting site driven through its rule or command, and its text with
// the values filled in by hand. Then a body shown after its war has ended and its nation has gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/peace.hpp"
#include "core/rng.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "tests/support/notification_bodies.hpp"

namespace military_bodies_test {

namespace {

using notification::message_type;
using test_support::body_text;

// The fixture world (DUL plays it) with names for the keys the bodies show that the fixture leaves
// without a text, so that every substitution reads as a word.
struct world {
	std::unique_ptr<sys::state> s = test_support::notification_world();
	dcon::nation_id dul, arn, bel, reb, cor;
	dcon::nation_id no_nation; // a record's target when its type names none
	dcon::cb_type_id conquest, status_quo, border_claim;
	dcon::state_definition_id dul_1, cor_1;

	world() {
		if(!s)
			return;
		dul = test_support::nation_tagged(*s, "DUL");
		arn = test_support::nation_tagged(*s, "ARN");
		bel = test_support::nation_tagged(*s, "BEL");
		reb = test_support::nation_tagged(*s, "REB");
		cor = test_support::nation_tagged(*s, "COR");
		localise("normal_CONQUEST", "$first$-$second$ War for $state$");
		localise("DUL_ADJ", "Dulmish");
		localise("BEL_ADJ", "Belmish");
		localise("COR_ADJ", "Corvan");
		localise("DUL_1", "the Marches");
		localise("COR_1", "the Hills");
		localise("PROV5", "Belcastra");
		localise("PROV6", "Corvain");
		localise("border_claim", "Border Claim");
		localise("separatists_name", "Separatists");
		auto const& c = s->container;
		for(auto cb : c.cb_type_range()) {
			auto const name = s->to_string_view(c.cb_type.name[cb]);
			(name == "conquest" ? conquest : name == "status_quo" ? status_quo : border_claim) = cb;
		}
		for(auto d : c.state_definition_range()) {
			auto const name = s->to_string_view(c.state_definition.name[d]);
			if(name == "DUL_1")
				dul_1 = d;
			if(name == "COR_1")
				cor_1 = d;
		}
		(void)test_support::drain_notifications(*s);
	}
	bool ready() const {
		return s && dul && arn && bel && reb && cor && conquest && status_quo && border_claim && dul_1 && cor_1 &&
			s->local_player_nation == dul;
	}
	void localise(std::string_view key, std::string_view text) {
		s->set_localised_text(s->add_key_utf8(key), s->add_locale_data_utf8(text));
	}
	dcon::province_id province_named(std::string_view key) const {
		for(auto p : s->container.province_range())
			if(s->to_string_view(s->container.province.name[p]) == key)
				return p;
		return {};
	}
};

// One record a site should post: its type, nations and body.
struct expected_post {
	message_type type;
	dcon::nation_id world::*source;
	dcon::nation_id world::*target; // null member: the record's target is not checked
	std::string body;
};

// The bodies of the records of the type, source and (when given) target, in posting order.
std::vector<std::string> bodies_of(world& w, std::vector<notification::message> const& posted, expected_post const& e) {
	std::vector<std::string> out;
	for(auto const& m : posted) {
		if(m.type != notification::type_byte(e.type) || m.source != w.*(e.source))
			continue;
		if(e.target && m.target != w.*(e.target))
			continue;
		out.push_back(body_text(*w.s, m));
	}
	return out;
}

struct site_case {
	char const* name;
	std::function<void(world&)> drive;
	std::vector<expected_post> posts;
};

// ARN declares war on COR for the Hills, with war subsidies running both ways between them.
dcon::war_id declare_on_corvania(world& w) {
	auto& c = w.s->container;
	for(auto [payer, receiver] : {std::pair{w.cor, w.arn}, std::pair{w.arn, w.cor}}) {
		auto const rel = c.create_unilateral_relationship(receiver, payer);
		EXPECT_EQ(c.unilateral_relationship.source[rel], payer);
		c.unilateral_relationship.war_subsidies.set(rel, true);
	}
	return military::create_war(*w.s, w.arn, w.cor, w.conquest, w.cor_1, {}, {});
}

// Belcastra's siege, one step from its end, ends today.
void belcastra_falls(world& w) {
	auto const belcastra = w.province_named("PROV5");
	ASSERT_TRUE(belcastra);
	w.s->container.province.siege_progress[belcastra] = 0.9999f;
	while(rng::random64(*w.s, uint32_t(belcastra.value)) % 10u == 0) // a roll of 0 makes no progress
		w.s->current_date += 1;
	military::update_sieges(*w.s);
}

// The fixture's Coast War (COR against BEL): COR's army stands idle in Belcastra and takes it.
void corvania_takes_belcastra(world& w) {
	auto& c = w.s->container;
	ASSERT_TRUE(military::are_at_war(*w.s, w.cor, w.bel));
	for(auto a : c.army_range())
		if(c.army_control.controller[a] == w.cor)
			c.army_location_set_location(a, w.province_named("PROV5"));
	belcastra_falls(w);
}

void fabricate(world& w, dcon::nation_id n, dcon::nation_id target, float progress) {
	auto& c = w.s->container;
	c.nation.constructing_cb_type[n] = w.border_claim;
	c.nation.constructing_cb_target[n] = target;
	c.nation.constructing_cb_progress[n] = progress;
}

dcon::leader_id leader_named(world& w, std::string_view name) {
	for(auto l : w.s->container.leader_range())
		if(w.s->to_string_view(w.s->container.leader.name[l]) == name)
			return l;
	return {};
}

} // namespace

TEST(message_bodies_military, every_site_writes_its_text_with_the_values_of_the_event) {
	using W = world;
	std::vector<site_case> const cases = {
		{"a war declared, its leaders joining and their war subsidies ending", [](W& w) { (void)declare_on_corvania(w); },
			{
				{message_type::war, &W::arn, &W::cor, "Arnland declared war on Corvania: the Arnish-Corvan War for the Hills.\n"},
				{message_type::join_war, &W::arn, nullptr, "Arnland joined the Arnish-Corvan War for the Hills.\n"},
				{message_type::join_war, &W::cor, nullptr, "Corvania joined the Arnish-Corvan War for the Hills.\n"},
				// COR joining ends what it paid ARN, then what ARN paid it; both name COR and ARN.
				{message_type::war_subsidies_end, &W::cor, &W::arn, "Corvania stopped paying war subsidies to Arnland.\n"},
				{message_type::war_subsidies_end, &W::cor, &W::arn, "Arnland stopped paying war subsidies to Corvania.\n"},
			}},
		{"war goals added against the player, the third nation the secondary one before the tag",
			[](W& w) {
				auto const war = declare_on_corvania(w);
				military::add_to_war(*w.s, war, w.dul, false, false);
				(void)test_support::drain_notifications(*w.s);
				military::add_wargoal(*w.s, war, w.arn, w.dul, w.conquest, w.dul_1, {}, {});
				military::add_wargoal(*w.s, war, w.arn, w.dul, w.status_quo, w.dul_1,
					w.s->container.identity_holder_of_nation(w.bel), w.cor);
			},
			{{message_type::wargoal_added, &W::arn, &W::dul,
				 "Arnland added a war goal:\nTake the Marches from Dulmere for Arnland\n"},
				{message_type::wargoal_added, &W::arn, &W::dul,
					"Arnland added a war goal:\nStatus quo against Dulmere (Corvania, the Marches)\n"}}},
		{"a war becoming great: its old name as it was, its new one",
			[](W& w) {
				w.localise("great_war_name", "Great $first$ War");
				w.s->military_definitions.great_wars_enabled = 1;
				// DUL, no longer BEL's subject (which would take it into the war on BEL's side), is the
				// second great power of the defence.
				nations::release_vassal(*w.s, w.dul);
				w.s->container.nation.is_great_power.set(w.dul, true);
				auto const war = declare_on_corvania(w);
				military::add_to_war(*w.s, war, w.bel, true, false);
				(void)test_support::drain_notifications(*w.s);
				military::add_to_war(*w.s, war, w.dul, false, false);
			},
			{{message_type::war_becomes_great, &W::dul, nullptr,
				 "The Arnish-Corvan War for the Hills is now the Great Arnish War.\n"},
				{message_type::join_war, &W::dul, &W::dul, "Dulmere joined the Great Arnish War.\n"}}},
		{"a member taken into another sphere",
			[](W& w) {
				w.s->container.nation.in_sphere_of[w.dul] = w.bel;
				military::take_from_sphere(*w.s, w.dul, w.arn);
			},
			{{message_type::rem_sphere, &W::arn, &W::bel, "Arnland removed Dulmere from the sphere of Belmark.\n"}}},
		{"peace offers refused and accepted: the war named with its primary defender",
			[](W& w) {
				// DUL is BEL's subject: BEL leads the defence of the war declared on DUL.
				auto& c = w.s->container;
				auto const war = military::create_war(*w.s, w.arn, w.dul, w.conquest, w.dul_1, {}, {});
				ASSERT_EQ(c.war.primary_defender[war], w.bel);
				auto const goal = dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value);
				for(bool accept : {false, true}) {
					auto const o = c.create_peace_offer();
					c.peace_offer_set_nation(o, w.arn);
					c.peace_offer.target[o] = w.bel;
					c.peace_offer_set_war(o, war);
					c.wargoal_set_peace_offer(goal, o);
					if(accept)
						military::accept_peace_offer(*w.s, o);
					else
						military::reject_peace_offer(*w.s, o);
				}
			},
			{{message_type::peace_rejected, &W::bel, &W::arn,
				 "Belmark refused the peace offer of Arnland in the Arnish-Belmish War for the Marches.\n"},
				{message_type::peace_accepted, &W::bel, &W::arn,
					"Belmark accepted the peace offer of Arnland in the Arnish-Belmish War for the Marches.\n"}}},
		{"a siege taken from a nation", [](W& w) { corvania_takes_belcastra(w); },
			{{message_type::siegeover, &W::cor, &W::bel,
				"The siege of Belcastra is over.\nIt was held by Belmark.\nIt is now held by Corvania.\n"}}},
		{"a siege taken from rebels: BEL's army in Belcastra takes it back",
			[](W& w) {
				auto& c = w.s->container;
				auto const belcastra = w.province_named("PROV5");
				auto const f = c.create_rebel_faction();
				for(auto t : c.rebel_type_range())
					if(w.s->to_string_view(c.rebel_type.name[t]) == "separatists_name")
						c.rebel_faction.type[f] = t;
				c.province_control_set_nation(belcastra, dcon::nation_id{});
				c.province_rebel_control_set_rebel_faction(belcastra, f);
				belcastra_falls(w);
			},
			{{message_type::siegeover, &W::bel, nullptr,
				"The siege of Belcastra is over.\nIt was held by the Separatists.\nIt is now held by Belmark.\n"}}},
		{"mobilising and demobilising",
			[](W& w) {
				military::start_mobilization(*w.s, w.arn);
				military::end_mobilization(*w.s, w.arn);
			},
			{{message_type::mobilization_start, &W::arn, nullptr, "Arnland mobilises its army.\n"},
				{message_type::mobilization_end, &W::arn, nullptr, "Arnland sends its reserves home.\n"}}},
		{"the player's general dies where its army stands",
			[](W& w) {
				w.s->local_player_nation = w.arn;
				military::kill_leader(*w.s, leader_named(w, "Cale Vane"));
			},
			{{message_type::leader_dies, &W::arn, nullptr, "General Cale Vane died in Arnholt.\n"}}},
		{"the player's admiral dies where its navy lies",
			[](W& w) {
				w.s->local_player_nation = w.cor;
				military::kill_leader(*w.s, leader_named(w, "Tiber Luss"));
			},
			{{message_type::leader_dies, &W::cor, nullptr, "Admiral Tiber Luss died in Corvain.\n"}}},
		{"the player's fabrication discovered: the infamy it cost",
			[](W& w) {
				// 5 infamy for the claim's one option, times its factor 1, for the half left to do.
				w.s->defines.infamy_transfer_provinces = 5.0f;
				fabricate(w, w.dul, w.arn, 50.0f);
				military::discover_cb_fabrication(*w.s, w.dul);
			},
			{{message_type::cb_detected, &W::dul, &W::arn, "Our claim was found out: we gain 2.5 infamy.\n"}}},
		{"another nation's fabrication discovered",
			[](W& w) {
				fabricate(w, w.arn, w.cor, 50.0f);
				military::discover_cb_fabrication(*w.s, w.arn);
			},
			{{message_type::cb_detected, &W::arn, &W::cor, "Arnland was caught fabricating a claim against Corvania.\n"}}},
		{"the player's fabrication against a nation without land dropped",
			[](W& w) {
				fabricate(w, w.dul, w.reb, 10.0f);
				military::update_cbs(*w.s);
			},
			{{message_type::cb_fab_cancelled, &W::dul, nullptr, "Our claim can no longer be made and was dropped.\n"}}},
		{"the player's fabrication finished",
			[](W& w) {
				w.s->defines.cb_detection_chance_base = -1.0f; // never discovered
				fabricate(w, w.dul, w.arn, 100.0f);
				military::update_cbs(*w.s);
			},
			{{message_type::cb_fab_finished, &W::dul, &W::no_nation, "We may now use Border Claim against Arnland.\n"}}},
		{"great powers taking sides in a crisis",
			[](W& w) {
				auto& crisis = w.s->crisis_state;
				crisis.participants.assign(3, sys::crisis_participant{});
				crisis.participants[0].id = w.arn;
				crisis.participants[0].merely_interested = 1;
				crisis.participants[1].id = w.cor;
				crisis.participants[1].merely_interested = 1;
				command::execute_take_sides_in_crisis(*w.s, w.arn, command::take_sides_in_crisis_data{1});
				command::execute_take_sides_in_crisis(*w.s, w.cor, command::take_sides_in_crisis_data{0});
			},
			{{message_type::crisis_voluntary_join, &W::arn, nullptr, "Arnland backs the attacker in the crisis.\n"},
				{message_type::crisis_voluntary_join, &W::cor, nullptr, "Corvania backs the defender in the crisis.\n"}}},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		ASSERT_TRUE(w.ready());
		k.drive(w);
		auto const posted = test_support::drain_notifications(*w.s);
		// Records of the same type, source and target come in posting order.
		std::vector<std::string> seen;
		for(size_t i = 0; i < k.posts.size(); ++i) {
			auto const& e = k.posts[i];
			auto const bodies = bodies_of(w, posted, e);
			size_t before = 0;
			for(size_t j = 0; j < i; ++j)
				before += k.posts[j].type == e.type && k.posts[j].source == e.source && k.posts[j].target == e.target;
			if(bodies.size() <= before) {
				ADD_FAILURE() << "not posted: " << e.body;
				continue;
			}
			EXPECT_EQ(bodies[before], e.body);
		}
	}
}

// A war's messages read later than they were posted: the war has been settled and the nation it was
// declared on has lost its last province and is gone. Each body still tells the war by the name it had
// and names the nation by its identity.
TEST(message_bodies_military, a_body_shown_after_its_war_and_nation_are_gone_writes_what_was_posted) {
	world w;
	ASSERT_TRUE(w.ready());
	auto& s = *w.s;
	auto& c = s.container;
	s.local_player_nation = w.arn;
	auto const war = military::create_war(s, w.arn, w.dul, w.conquest, w.dul_1, {}, {});
	military::start_mobilization(s, w.dul);
	auto const o = c.create_peace_offer();
	c.peace_offer_set_nation(o, w.arn);
	c.peace_offer.target[o] = w.bel;
	c.peace_offer_set_war(o, war);
	c.wargoal_set_peace_offer(dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value), o);
	military::accept_peace_offer(s, o);
	auto const posted = test_support::drain_notifications(s);

	// The offer took the Marches, DUL's only land, and ended the war.
	ASSERT_FALSE(c.war_is_valid(war));
	ASSERT_EQ(c.nation.owned_province_count[w.dul], 0);
	// The rules clear the nation's row; the row itself may then go, leaving the identity to no nation.
	auto const dul_identity = c.identity_holder_of_nation(w.dul);
	nations::cleanup_nation(s, w.dul);
	c.delete_nation(w.dul);
	ASSERT_FALSE(c.national_identity_get_holder(dul_identity));
	// A new war takes the ended one's row: the old messages do not take its name.
	auto const next = military::create_war(s, w.cor, w.arn, w.status_quo, {}, {}, {});
	ASSERT_EQ(next, war);
	(void)test_support::drain_notifications(s);

	auto body = [&](message_type type, dcon::nation_id source) {
		for(auto const& m : posted)
			if(m.type == notification::type_byte(type) && m.source == source)
				return body_text(s, m);
		return std::string("none");
	};
	EXPECT_EQ(body(message_type::war, w.arn), "Arnland declared war on Dulmere: the Arnish-Dulmish War for the Marches.\n");
	EXPECT_EQ(body(message_type::join_war, w.arn), "Arnland joined the Arnish-Dulmish War for the Marches.\n");
	EXPECT_EQ(body(message_type::join_war, w.dul), "Dulmere joined the Arnish-Dulmish War for the Marches.\n");
	EXPECT_EQ(body(message_type::mobilization_start, w.dul), "Dulmere mobilises its army.\n");
	EXPECT_EQ(body(message_type::peace_accepted, w.bel),
		"Belmark accepted the peace offer of Arnland in the Arnish-Belmish War for the Marches.\n");
}

} // namespace military_bodies_test
