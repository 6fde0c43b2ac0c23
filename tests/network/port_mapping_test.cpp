// The host's port mapping: which addresses may be offered to the router, and a thread that, with no
// router answering, gives up and ends once the program releases it.
#include <gtest/gtest.h>

#include "network/port_mapping.hpp"

#include <thread>

namespace port_mapping_test {

namespace {

TEST(port_mapping, address_filter_skips_link_local_and_teredo_ipv6) {
	struct address_case {
		char const* text;
		bool is_ipv6;
		bool mappable;
	} const cases[] = {
		{"192.168.1.20", false, true},
		{"10.0.0.5", false, true},
		// An IPv4 text is never read as IPv6, even where it begins like one.
		{"fe80.1.2.3", false, true},
		{"2001:db8::1", true, true},
		{"2a02:8070:1:2::5", true, true},
		{"fd00::1", true, true},
		{"fec0::1", true, true},   // fec0 lies past the link-local block
		{"fe7f::1", true, true},
		{"fe80::1", true, false},  // link-local fe80::/10: fe8, fe9, fea, feb
		{"fe9a::1", true, false},
		{"fea0::1", true, false},
		{"febf:ffff::1", true, false},
		{"FE80::1", true, false},
		{"2001:0:4136:e378:8000:63bf:3fff:fdd2", true, false}, // Teredo 2001:0::/32
		{"2001::1", true, false},                               // the same block with the zero group folded
		{"2001:0db8::1", true, true},
		{"2001:1:2::3", true, true},
		{"", true, false},
		{"", false, false},
	};
	for(auto const& t : cases)
		EXPECT_EQ(network::is_mappable_address(t.text, t.is_ipv6), t.mappable) << t.text << " ipv6=" << t.is_ipv6;
}

// The machine's own list never offers the loopback or an address the filter refuses.
TEST(port_mapping, local_addresses_hold_no_loopback_and_pass_the_filter) {
	for(auto const& a : network::collect_local_addresses()) {
		EXPECT_NE(a.text, "127.0.0.1");
		EXPECT_NE(a.text, "::1");
		EXPECT_TRUE(network::is_mappable_address(a.text, a.is_ipv6)) << a.text;
	}
}

// No router answers here: the thread makes its attempts, and once the program releases the mutex it
// stops waiting for an answer, cleans up and returns, giving the mutex back.
TEST(port_mapping, thread_without_a_router_ends_when_the_program_releases_it) {
	std::mutex until_exit;
	until_exit.lock();
	std::thread mapper([&] { network::port_mapping_thread(until_exit); });
	until_exit.unlock();
	mapper.join();
	EXPECT_TRUE(until_exit.try_lock());
	until_exit.unlock();
}

} // namespace

} // namespace port_mapping_test
