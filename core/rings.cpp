// The rings of the state, over the lock-free single-producer, single-consumer queue.
#include "core/rings.hpp"

#include <boost/lockfree/spsc_queue.hpp>

#include <new>
#include <type_traits>

#include "core/state.hpp"
#include "core/network/network_state.hpp"

namespace sys {

namespace {

// The capacity is a template argument, so the queue keeps its slots inside itself and allocates
// nothing on the heap. That lets the whole object live in a ring's byte array.
template<typename T, size_t capacity>
using queue = boost::lockfree::spsc_queue<T, boost::lockfree::capacity<capacity>>;

template<typename T, size_t capacity>
queue<T, capacity>& queue_of(std::byte* storage) {
	// The queue was made by placement new in an array of bytes, so the cast pointer must pass
	// through std::launder before it may name that object.
	return *std::launder(reinterpret_cast<queue<T, capacity>*>(storage));
}
template<typename T, size_t capacity>
queue<T, capacity> const& queue_of(std::byte const* storage) {
	return *std::launder(reinterpret_cast<queue<T, capacity> const*>(storage));
}

} // namespace

template<typename T, size_t capacity>
ring<T, capacity>::ring() {
	// The header can only estimate the queue's size. A queue that outgrows the estimate stops the
	// build here instead of writing past the array. For a 16-byte record and 256 slots the
	// estimate is 16 * 257 + 256 = 4368 bytes.
	static_assert(sizeof(queue<T, capacity>) <= storage_size, "the ring's storage is too small for its queue");
	static_assert(alignof(queue<T, capacity>) <= storage_alignment, "the ring's storage is not aligned for its queue");
	new(storage) queue<T, capacity>();
}
template<typename T, size_t capacity>
ring<T, capacity>::~ring() {
	// A byte array destroys nothing by itself, so the queue made in the constructor has to be
	// ended by hand.
	queue_of<T, capacity>(storage).~queue<T, capacity>();
}
template<typename T, size_t capacity>
bool ring<T, capacity>::push(T const& value) {
	return queue_of<T, capacity>(storage).push(value);
}
template<typename T, size_t capacity>
bool ring<T, capacity>::pop(T& out) {
	return queue_of<T, capacity>(storage).pop(out);
}
template<typename T, size_t capacity>
size_t ring<T, capacity>::read_available() const {
	return queue_of<T, capacity>(storage).read_available();
}
template<typename T, size_t capacity>
void ring<T, capacity>::reset() {
	queue_of<T, capacity>(storage).reset();
}

// Every ring the state and its network data hold.
template class ring<command::command_record, command_queue_capacity>;
// The member definitions are visible in this source file alone, so a ring of another record type
// or capacity needs its own line here, or its users fail to link.
template class ring<event::pending_national_event, event_queue_capacity>;
template class ring<event::pending_free_national_event, event_queue_capacity>;
template class ring<event::pending_provincial_event, event_queue_capacity>;
template class ring<event::pending_free_provincial_event, event_queue_capacity>;
template class ring<diplomatic_message::message, diplomatic_request_capacity>;
template class ring<notification::message, notification_capacity>;
template class ring<military::naval_battle_report, battle_report_capacity>;
template class ring<military::land_battle_report, battle_report_capacity>;
// The network's outgoing ring is the command queue's type, instantiated above.
static_assert(std::is_same_v<decltype(network::network_state::outgoing_commands), decltype(state::command_queue)>);

} // namespace sys
