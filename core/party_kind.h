#pragma once
// Which side of the books a party is on. The customer and supplier sides share their procedures
// (ageing, adjustments, searches, pick lists) and tell them the side with this value.

namespace core {

enum class PartyKind { Customer, Supplier };

} // namespace core
