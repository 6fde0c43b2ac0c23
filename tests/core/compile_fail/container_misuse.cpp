// Uses of the container that must not compile, one per CONTAINER_MISUSE value; without it, the
// correct uses beside them, which must compile (so a failure cannot come from anything else).
#include "core/data_container.hpp"

#ifndef CONTAINER_MISUSE
#define CONTAINER_MISUSE 0
#endif

float use(dcon::data_container& c, dcon::nation_id n, dcon::province_id p) {
	c.nation.prestige[n] = 1.0f;
	c.province.nationalism[p] = 2.0f;
	c.province_ownership_set_nation(p, n);
	auto buffer = c.nation_make_float_buffer();
	buffer[n] = c.nation.prestige[n];
	float sum = buffer[n] + c.province.nationalism[p];
	sum += float(c.province_ownership.nation[p].value + c.nation.rev_province_ownership_nation.get(n).size());
#if CONTAINER_MISUSE == 1
	// A column of one kind indexed by another kind's id.
	sum += c.nation.prestige[p];
#elif CONTAINER_MISUSE == 2
	// A link column written past its setter.
	c.province_ownership.nation[p] = n;
#elif CONTAINER_MISUSE == 3
	// A scratch buffer of one kind indexed by another kind's id.
	sum += buffer[p];
#elif CONTAINER_MISUSE == 4
	// An index list changed past the setters.
	c.nation.rev_province_ownership_nation.get(n)[0] = p;
#elif CONTAINER_MISUSE == 5
	// An array indexed by the right row id and another kind's id as its key.
	sum += c.province.rgo_max_size_per_good.get(p, dcon::nation_id(1));
#endif
	return sum;
}
