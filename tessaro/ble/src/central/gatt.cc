/*
 * Constructs the attribute objects, each passing its uuid, connection and node to the Attribute
 * base. Parents are held weakly while parents hold children strongly, so the tree forms no
 * reference cycle.
 */
#include "central/gatt.h"

#include "central/peripheral.h"

namespace tessaro::ble::central {

Descriptor::Descriptor(const Uuid& uuid, Characteristic* characteristic, uint64_t connection,
                       BackendNode node)
    : Attribute(uuid, connection, std::move(node)), characteristic_(characteristic) {}

Characteristic::Characteristic(const Uuid& uuid, int properties, Service* service,
                               uint64_t connection, BackendNode node)
    : Attribute(uuid, connection, std::move(node)), properties_(properties), service_(service) {}

Service::Service(const Uuid& uuid, Peripheral* peripheral, uint64_t connection, BackendNode node)
    : Attribute(uuid, connection, std::move(node)), peripheral_(peripheral) {}

// Defined here because Lock needs the complete Peripheral type.
Ref<Peripheral> Service::peripheral() const { return peripheral_.Lock(); }

}  // namespace tessaro::ble::central
