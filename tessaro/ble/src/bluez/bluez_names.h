// Names of BlueZ's D-Bus service and of the interfaces the radio uses.
#ifndef TESSARO_BLE_BLUEZ_BLUEZ_NAMES_H
#define TESSARO_BLE_BLUEZ_BLUEZ_NAMES_H

namespace tessaro::ble::bluez {

inline constexpr char kBluezService[] = "org.bluez";
inline constexpr char kAdapterInterface[] = "org.bluez.Adapter1";
inline constexpr char kDeviceInterface[] = "org.bluez.Device1";
inline constexpr char kServiceInterface[] = "org.bluez.GattService1";
inline constexpr char kCharacteristicInterface[] = "org.bluez.GattCharacteristic1";
inline constexpr char kDescriptorInterface[] = "org.bluez.GattDescriptor1";

inline constexpr char kBusService[] = "org.freedesktop.DBus";
inline constexpr char kBusPath[] = "/org/freedesktop/DBus";
inline constexpr char kObjectManagerInterface[] = "org.freedesktop.DBus.ObjectManager";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

}  // namespace tessaro::ble::bluez

#endif
