// Reads of a leaf's payload that must not compile, one per PAYLOAD_MISUSE value; without it, the
// correct reads beside them, which must compile. A leaf reads its words only through its view, as
// the types the code table's payload kinds give.
#include "script/trigger/eval/leaf_support.hpp"

#ifndef PAYLOAD_MISUSE
#define PAYLOAD_MISUSE 0
#endif

namespace trigger {

bool body(sys::state const& ws, leaf_words<codes::is_primary_culture_nation> culture,
	leaf_words<codes::badboy_nation> infamy, leaf_words<codes::relation_tag_nation> relation,
	leaf_words<codes::tag_scope> tag) {
	// A culture id and its slot, a float over two words, a signed count and an identity, a scope's
	// parameter.
	dcon::culture_id const c = culture.get<1>();
	bool r = c == culture.get<1, dcon::culture_id>() && culture.slot<1>().index == c.index();
	r = r && ws.container.culture_size() > 0 && compare_to_true(culture.code(), true);
	float const limit = infamy.get<1>();
	int16_t const value = relation.get<1>();
	dcon::national_identity_id const other = relation.get<2>();
	dcon::national_identity_id const target = tag.parameter();
	r = r && limit > 0.0f && value < 0 && other == target;
#if PAYLOAD_MISUSE == 1
	// The high half of a float.
	r = r && infamy.get<2>() > 0.0f;
#elif PAYLOAD_MISUSE == 2
	// A word the code does not have.
	r = r && culture.get<2>().value != 0;
#elif PAYLOAD_MISUSE == 3
	// A culture word asked for as a religion.
	r = r && culture.get<1, dcon::religion_id>().value != 0;
#elif PAYLOAD_MISUSE == 4
	// A raw word.
	r = r && culture[1] != 0;
#elif PAYLOAD_MISUSE == 5
	// A count read as a slot.
	r = r && relation.slot<1>().index != 0;
#elif PAYLOAD_MISUSE == 6
	// The parameter of a leaf.
	r = r && culture.parameter().value != 0;
#endif
	return r;
}

} // namespace trigger
