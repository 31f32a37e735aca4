// GATT requests on a connected device: discovery from BlueZ's exported objects, reads,
// writes and notifications through their D-Bus methods.
#include <algorithm>

#include "bluez/bluez_errors.h"
#include "bluez/bluez_names.h"
#include "bluez/bluez_radio.h"
#include "central/peripheral.h"

namespace tessaro::ble::bluez {
namespace {

using central::Data;
using central::Error;
using central::MakeRef;
using central::Ref;
using central::Uuid;

const Error kNotConnected{central::kErrorNotConnected, "The peripheral is not connected."};
const Error kStale{central::kErrorInvalidHandle,
                   "The attribute belongs to an earlier connection or is gone."};
const Error kConfigurationNotWritable{
    central::kErrorNotPermitted,
    "The configuration descriptor is switched through notifications only."};
const Uuid kConfigurationDescriptor = Uuid::FromShort(0x2902);

bool Matches(const std::optional<std::vector<Uuid>>& filter, const Uuid& uuid) {
  return !filter || std::find(filter->begin(), filter->end(), uuid) != filter->end();
}

std::optional<std::vector<Uuid>> Copy(const std::vector<Uuid>* filter) {
  if (filter == nullptr) return std::nullopt;
  return *filter;
}

void NoOptions(sdbus::MethodCall& call) { call << Properties{}; }

// The bytes of a ReadValue answer, or the error that stands for it.
std::optional<Error> ValueOf(sdbus::MethodReply* reply, const sdbus::Error* error, Data* value) {
  if (error != nullptr) return RequestError(*error);
  try {
    *reply >> *value;
  } catch (const sdbus::Error& malformed) {
    return RequestError(malformed);
  }
  return std::nullopt;
}

std::optional<Error> ErrorOf(const sdbus::Error* error) {
  if (error == nullptr) return std::nullopt;
  return RequestError(*error);
}

}  // namespace

std::optional<Error> BluezRadio::Check(const Peripheral* peripheral,
                                       const central::Attribute* attribute, Link** link,
                                       std::string* path) {
  Link* found = LinkOf(peripheral);
  if (found == nullptr || !found->up) return kNotConnected;
  if (link != nullptr) *link = found;
  if (attribute == nullptr) return std::nullopt;
  const std::string* current = model_.PathOf(attribute->node());
  if (current == nullptr || attribute->connection() != found->connection) return kStale;
  *path = *current;
  return std::nullopt;
}

bool BluezRadio::IsCurrent(const Peripheral* peripheral, const central::Attribute& attribute) {
  const Link* link = LinkOf(peripheral);
  return link != nullptr && link->up && link->connection == attribute.connection();
}

void BluezRadio::DiscoverServices(Peripheral* peripheral, const std::vector<Uuid>* filter) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral), filter = Copy(filter)] {
    Link* link = nullptr;
    std::optional<Error> error = Check(peripheral.get(), nullptr, &link, nullptr);
    std::vector<Ref<Service>> found;
    if (!error) {
      for (const auto& [path, object] : model_.objects()) {
        if (!object.service || object.service->device != link->device ||
            !Matches(filter, object.service->uuid)) {
          continue;
        }
        found.push_back(MakeRef<Service>(object.service->uuid, peripheral.get(), link->connection,
                                         object.node));
      }
    }
    peripheral->ReportServices(std::move(found), error);
  });
}

void BluezRadio::DiscoverCharacteristics(Peripheral* peripheral, Service* service,
                                         const std::vector<Uuid>* filter) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral), service = Ref<Service>(service),
                 filter = Copy(filter)] {
    Link* link = nullptr;
    std::string service_path;
    std::optional<Error> error = Check(peripheral.get(), service.get(), &link, &service_path);
    std::vector<Ref<Characteristic>> found;
    if (!error) {
      for (const auto& [path, object] : model_.objects()) {
        const auto& characteristic = object.characteristic;
        if (!characteristic || characteristic->service != service_path ||
            !Matches(filter, characteristic->uuid)) {
          continue;
        }
        found.push_back(MakeRef<Characteristic>(characteristic->uuid, characteristic->properties,
                                                service.get(), link->connection, object.node));
      }
    }
    peripheral->ReportCharacteristics(service, std::move(found), error);
  });
}

void BluezRadio::DiscoverDescriptors(Peripheral* peripheral, Characteristic* characteristic) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral),
                 characteristic = Ref<Characteristic>(characteristic)] {
    Link* link = nullptr;
    std::string characteristic_path;
    std::optional<Error> error =
        Check(peripheral.get(), characteristic.get(), &link, &characteristic_path);
    std::vector<Ref<Descriptor>> found;
    if (!error) {
      for (const auto& [path, object] : model_.objects()) {
        if (!object.descriptor || object.descriptor->characteristic != characteristic_path) {
          continue;
        }
        found.push_back(MakeRef<Descriptor>(object.descriptor->uuid, characteristic.get(),
                                            link->connection, object.node));
      }
    }
    peripheral->ReportDescriptors(characteristic, std::move(found), error);
  });
}

void BluezRadio::Read(Peripheral* peripheral, Characteristic* characteristic) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral),
                 characteristic = Ref<Characteristic>(characteristic)] {
    std::string path;
    if (std::optional<Error> error =
            Check(peripheral.get(), characteristic.get(), nullptr, &path)) {
      peripheral->ReportCharacteristicValue(characteristic, std::nullopt, error);
      return;
    }
    CallBluez(
        path, kCharacteristicInterface, "ReadValue", NoOptions,
        [this, peripheral, characteristic](sdbus::MethodReply* reply, const sdbus::Error* error) {
          // An answer that outlived its connection has nobody to go to.
          if (!IsCurrent(peripheral.get(), *characteristic)) return;
          Data value;
          const std::optional<Error> failure = ValueOf(reply, error, &value);
          peripheral->ReportCharacteristicValue(
              characteristic, failure ? std::nullopt : std::optional<Data>(value), failure);
        });
  });
}

void BluezRadio::Read(Peripheral* peripheral, Descriptor* descriptor) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral),
                 descriptor = Ref<Descriptor>(descriptor)] {
    std::string path;
    if (std::optional<Error> error = Check(peripheral.get(), descriptor.get(), nullptr, &path)) {
      peripheral->ReportDescriptorValue(descriptor, std::nullopt, error);
      return;
    }
    CallBluez(path, kDescriptorInterface, "ReadValue", NoOptions,
              [this, peripheral, descriptor](sdbus::MethodReply* reply, const sdbus::Error* error) {
                if (!IsCurrent(peripheral.get(), *descriptor)) return;
                Data value;
                const std::optional<Error> failure = ValueOf(reply, error, &value);
                peripheral->ReportDescriptorValue(
                    descriptor, failure ? std::nullopt : std::optional<Data>(value), failure);
              });
  });
}

void BluezRadio::Write(Peripheral* peripheral, Characteristic* characteristic, const Data& data,
                       central::WriteType type) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral),
                 characteristic = Ref<Characteristic>(characteristic), data, type] {
    const bool with_response = type == central::WriteType::kWithResponse;
    std::string path;
    if (std::optional<Error> error =
            Check(peripheral.get(), characteristic.get(), nullptr, &path)) {
      if (with_response) peripheral->ReportCharacteristicWritten(characteristic, error);
      return;
    }
    Properties options;
    options["type"] = sdbus::Variant(std::string(with_response ? "request" : "command"));
    CallBluez(
        path, kCharacteristicInterface, "WriteValue",
        [&data, &options](sdbus::MethodCall& call) { call << data << options; },
        [this, peripheral, characteristic, with_response](sdbus::MethodReply*,
                                                          const sdbus::Error* error) {
          if (!with_response || !IsCurrent(peripheral.get(), *characteristic)) return;
          peripheral->ReportCharacteristicWritten(characteristic, ErrorOf(error));
        });
  });
}

void BluezRadio::Write(Peripheral* peripheral, Descriptor* descriptor, const Data& data) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral),
                 descriptor = Ref<Descriptor>(descriptor), data] {
    std::string path;
    std::optional<Error> error = Check(peripheral.get(), descriptor.get(), nullptr, &path);
    // As BlueZ itself refuses, notifications are switched through SetNotify only.
    if (!error && descriptor->uuid() == kConfigurationDescriptor) error = kConfigurationNotWritable;
    if (error) {
      peripheral->ReportDescriptorWritten(descriptor, error);
      return;
    }
    CallBluez(
        path, kDescriptorInterface, "WriteValue",
        [&data](sdbus::MethodCall& call) { call << data << Properties{}; },
        [this, peripheral, descriptor](sdbus::MethodReply*, const sdbus::Error* error) {
          if (!IsCurrent(peripheral.get(), *descriptor)) return;
          peripheral->ReportDescriptorWritten(descriptor, ErrorOf(error));
        });
  });
}

void BluezRadio::SetNotify(Peripheral* peripheral, Characteristic* characteristic, bool enabled) {
  thread_->Post([this, peripheral = Ref<Peripheral>(peripheral),
                 characteristic = Ref<Characteristic>(characteristic), enabled] {
    Link* link = nullptr;
    std::string path;
    if (std::optional<Error> error = Check(peripheral.get(), characteristic.get(), &link, &path)) {
      peripheral->ReportNotificationState(characteristic, enabled, error);
      return;
    }
    const bool on = link->notifying.count(path) != 0;
    // BlueZ keeps one subscription per client, and the radio is one client for all its links:
    // only the first link to switch on and the last to switch off reach BlueZ.
    const size_t others = NotifyingLinks(path) - (on ? 1 : 0);
    if (enabled) {
      link->notifying.insert(path);
    } else {
      link->notifying.erase(path);
    }
    if (on == enabled || others > 0) {
      peripheral->ReportNotificationState(characteristic, enabled, std::nullopt);
      return;
    }
    CallBluez(path, kCharacteristicInterface, enabled ? "StartNotify" : "StopNotify", nullptr,
              [this, peripheral, characteristic, enabled, path](sdbus::MethodReply*,
                                                                const sdbus::Error* error) {
                if (!IsCurrent(peripheral.get(), *characteristic)) return;
                // A refused switch leaves the link as it was.
                if (error != nullptr) {
                  Link* link = LinkOf(peripheral.get());
                  if (enabled) {
                    link->notifying.erase(path);
                  } else {
                    link->notifying.insert(path);
                  }
                }
                peripheral->ReportNotificationState(characteristic, enabled, ErrorOf(error));
              });
  });
}

void BluezRadio::Notified(const std::string& characteristic, const Data& value) {
  const ObjectRecord* object = model_.Find(characteristic);
  if (object == nullptr) return;
  for (const Link& link : links_) {
    if (!link.up || link.notifying.count(characteristic) == 0) continue;
    if (Ref<Peripheral> peripheral = link.peripheral.Lock()) {
      peripheral->ReportNotification(object->node, value, std::nullopt);
    }
  }
}

}  // namespace tessaro::ble::bluez
