// Effects that give the primary nation N another identity: the one in the payload, or its culture
// group's union identity. N's cores move to the new identity; a nation that held it takes N's old one,
// so the two exchange identities. Both are recoloured. The player swap instead moves the player
// between N and the holder of such an identity, identities and cores staying put. They draw nothing.
#include "gamerules/ai/ai.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

// Nothing without a nation, a new identity, or when N already holds it.
void change_identity(sys::state& ws, dcon::nation_id n, dcon::national_identity_id to) {
	auto const from = held_identity(ws, n);
	if(!n || !to || to == from)
		return;
	culture::copy_identity_cores(ws, from, to);
	auto const previous = identity_holder(ws, to);
	ws.container.national_identity_set_holder(to, n);
	politics::update_nation_color(ws, n);
	if(previous && from) {
		ws.container.national_identity_set_holder(from, previous);
		politics::update_nation_color(ws, previous);
	}
}

// The player of N moves to T, or the player of T to N: the two control bits are exchanged, and this
// machine's player follows. Nothing without both nations.
void swap_players(sys::state& ws, dcon::nation_id n, dcon::nation_id t) {
	if(!n || !t || n == t)
		return;
	// The peer that plays the nation is moved too once network::switch_player_nation exists.
	auto& player = ws.container.nation.is_player_controlled;
	bool const n_played = player.get(n);
	player.set(n, player.get(t));
	player.set(t, n_played);
	// The nation a player takes over drops its computer player's plans.
	if(player.get(n))
		ai::remove_ai_data(ws, n);
	if(player.get(t))
		ai::remove_ai_data(ws, t);
	if(ws.local_player_nation == n)
		ws.local_player_nation = t;
	else if(ws.local_player_nation == t)
		ws.local_player_nation = n;
}

} // namespace

EFFECT_RUN(change_tag_tag) {
	change_identity(ws, nation_slot(ws, p), identity_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(change_tag_culture) {
	auto const n = nation_slot(ws, p);
	change_identity(ws, n, cultural_union_identity(ws, n));
	return 0;
}

EFFECT_RUN(change_tag_no_core_switch_tag) {
	swap_players(ws, nation_slot(ws, p), identity_holder(ws, identity_word(ws, node[1])));
	return 0;
}
EFFECT_RUN(change_tag_no_core_switch_culture) {
	auto const n = nation_slot(ws, p);
	swap_players(ws, n, identity_holder(ws, cultural_union_identity(ws, n)));
	return 0;
}

EFFECT_INSTANTIATE(change_tag_tag)
EFFECT_INSTANTIATE(change_tag_culture)
EFFECT_INSTANTIATE(change_tag_no_core_switch_tag)
EFFECT_INSTANTIATE(change_tag_no_core_switch_culture)

} // namespace effect
