// Services, characteristics and descriptors of a connected peripheral. The radio makes fresh
// objects on every discovery; objects of an earlier connection answer every request with an
// error. Children and values are read and changed on the queue only.
#ifndef TESSARO_BLE_CENTRAL_GATT_H
#define TESSARO_BLE_CENTRAL_GATT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "central/error.h"
#include "central/object.h"
#include "central/uuid.h"

namespace tessaro::ble::central {

class Peripheral;
class Service;
class Characteristic;

// What the radio keeps to find the attribute again; opaque to the layer.
using BackendNode = std::shared_ptr<void>;

// The radio side of an attribute: its connection and backend node, fixed at creation.
class Attribute : public Object {
 public:
  const Uuid& uuid() const { return uuid_; }
  uint64_t connection() const { return connection_; }
  const BackendNode& node() const { return node_; }

 protected:
  Attribute(const Uuid& uuid, uint64_t connection, BackendNode node)
      : uuid_(uuid), connection_(connection), node_(std::move(node)) {}

 private:
  const Uuid uuid_;
  const uint64_t connection_;
  const BackendNode node_;
};

class Descriptor : public Attribute {
 public:
  Descriptor(const Uuid& uuid, Characteristic* characteristic, uint64_t connection,
             BackendNode node);
  // Null once the characteristic is gone.
  Ref<Characteristic> characteristic() const { return characteristic_.Lock(); }
  const std::optional<Data>& value() const { return value_; }
  void SetValue(Data value) { value_ = std::move(value); }

 private:
  const WeakRef<Characteristic> characteristic_;
  std::optional<Data> value_;
};

class Characteristic : public Attribute {
 public:
  Characteristic(const Uuid& uuid, int properties, Service* service, uint64_t connection,
                 BackendNode node);
  int properties() const { return properties_; }
  Ref<Service> service() const { return service_.Lock(); }
  const std::optional<Data>& value() const { return value_; }
  bool isNotifying() const { return notifying_; }
  const std::vector<Ref<Descriptor>>& descriptors() const { return descriptors_; }

  void SetValue(std::optional<Data> value) { value_ = std::move(value); }
  void SetNotifying(bool notifying) { notifying_ = notifying; }
  void SetDescriptors(std::vector<Ref<Descriptor>> descriptors) {
    descriptors_ = std::move(descriptors);
  }

 private:
  const int properties_;
  const WeakRef<Service> service_;
  std::optional<Data> value_;
  bool notifying_ = false;
  std::vector<Ref<Descriptor>> descriptors_;
};

class Service : public Attribute {
 public:
  Service(const Uuid& uuid, Peripheral* peripheral, uint64_t connection, BackendNode node);
  Ref<Peripheral> peripheral() const;
  const std::vector<Ref<Characteristic>>& characteristics() const { return characteristics_; }
  void SetCharacteristics(std::vector<Ref<Characteristic>> characteristics) {
    characteristics_ = std::move(characteristics);
  }

 private:
  const WeakRef<Peripheral> peripheral_;
  std::vector<Ref<Characteristic>> characteristics_;
};

}  // namespace tessaro::ble::central

#endif
