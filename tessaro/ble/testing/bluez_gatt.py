'''python-dbusmock's bluez5 template with GATT.

Run as the mock's template, this loads bluez5 and adds what BlueZ exports for a connected
Bluetooth LE device: GattService1, GattCharacteristic1 and GattDescriptor1 objects with their
methods, Connect and Disconnect that resolve and drop a device's services as BlueZ does, link
loss, and one-shot failures of any method. Tests drive it over the interface MOCK_IFACE of the
main object, beside bluez5's own org.bluez.Mock.

Parameters: "refuse_access": true makes GetManagedObjects answer as a bus policy that refuses
the caller does.
'''

import dbus

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates import bluez5
# The template's names (BUS_NAME, SYSTEM_BUS...) and its methods (AddAdapter, AddDevice...).
from dbusmock.templates.bluez5 import *  # noqa: F401,F403 pylint: disable=wildcard-import

MOCK_IFACE = 'org.tessaro.BluezGattMock'
DEVICE_IFACE = 'org.bluez.Device1'
SERVICE_IFACE = 'org.bluez.GattService1'
CHARACTERISTIC_IFACE = 'org.bluez.GattCharacteristic1'
DESCRIPTOR_IFACE = 'org.bluez.GattDescriptor1'
CONFIGURATION_UUID = '00002902-0000-1000-8000-00805f9b34fb'


def load(mock, parameters):
    bluez5.load(mock, parameters)
    mock.gatt_next_handle = {}
    mock.gatt_failures = {}
    if parameters.get('refuse_access'):
        mock.AddMethod(OBJECT_MANAGER_IFACE, 'GetManagedObjects', '', 'a{oa{sa{sv}}}',
                       'raise dbus.exceptions.DBusException("Rejected send message", '
                       'name="org.freedesktop.DBus.Error.AccessDenied")')


def _main():
    return mockobject.objects['/']


def _fail_if_asked(obj, method):
    error = _main().gatt_failures.pop((obj.path, method), None)
    if error is not None:
        raise dbus.exceptions.DBusException(method + ' failed as the test asked', name=error)


def _bytes(value):
    return dbus.Array([dbus.Byte(b) for b in value], signature='y', variant_level=1)


def _add(parent, kind, interface, properties, methods):
    main = _main()
    handle = main.gatt_next_handle.get(parent, 1)
    main.gatt_next_handle[parent] = handle + 1
    path = f'{parent}/{kind}{handle:04x}'
    main.AddObject(path, interface, properties, methods)
    main.EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                    [dbus.ObjectPath(path), {interface: properties}])
    return path


def _set(obj, interface, properties):
    obj.UpdateProperties(interface, properties)


def _link_down(device):
    device.connected = False
    prefix = device.path + '/'
    for path, obj in mockobject.objects.items():
        if path.startswith(prefix) and obj.interface == CHARACTERISTIC_IFACE:
            if obj.props[CHARACTERISTIC_IFACE]['Notifying']:
                _set(obj, CHARACTERISTIC_IFACE, {'Notifying': dbus.Boolean(False)})
    _set(device, DEVICE_IFACE, {'ServicesResolved': dbus.Boolean(False),
                                'Connected': dbus.Boolean(False)})


def _connect(device):
    _fail_if_asked(device, 'Connect')
    if device.connected:
        raise dbus.exceptions.DBusException('Already Connected',
                                            name='org.bluez.Error.AlreadyConnected')
    device.connected = True
    _set(device, DEVICE_IFACE, {'Connected': dbus.Boolean(True),
                                'ServicesResolved': dbus.Boolean(True)})


def _disconnect(device):
    _fail_if_asked(device, 'Disconnect')
    if not device.connected:
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')
    _link_down(device)


def _read_value(obj, _options):
    _fail_if_asked(obj, 'ReadValue')
    return dbus.Array(obj.props[obj.interface]['Value'], signature='y')


def _write_value(obj, value, _options):
    _fail_if_asked(obj, 'WriteValue')
    if obj.props[obj.interface]['UUID'] == CONFIGURATION_UUID:
        raise dbus.exceptions.DBusException('Write not permitted',
                                            name='org.bluez.Error.NotPermitted')
    obj.props[obj.interface]['Value'] = _bytes(value)


def _start_notify(obj):
    _fail_if_asked(obj, 'StartNotify')
    _set(obj, CHARACTERISTIC_IFACE, {'Notifying': dbus.Boolean(True)})


def _stop_notify(obj):
    _fail_if_asked(obj, 'StopNotify')
    _set(obj, CHARACTERISTIC_IFACE, {'Notifying': dbus.Boolean(False)})


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def ResolveServicesOnConnect(_self, device_path):
    '''Gives a bluez5 device the Connect and Disconnect of a Bluetooth LE device.'''
    device = mockobject.objects[device_path]
    device.AddMethods(DEVICE_IFACE, [
        ('Connect', '', '', _connect),
        ('Disconnect', '', '', _disconnect),
    ])


@dbus.service.method(MOCK_IFACE, in_signature='os', out_signature='o')
def AddGattService(_self, device_path, uuid):
    return _add(device_path, 'service', SERVICE_IFACE, {
        'UUID': dbus.String(uuid, variant_level=1),
        'Device': dbus.ObjectPath(device_path, variant_level=1),
        'Primary': dbus.Boolean(True, variant_level=1),
    }, [])


@dbus.service.method(MOCK_IFACE, in_signature='osasay', out_signature='o')
def AddGattCharacteristic(_self, service_path, uuid, flags, value):
    return _add(service_path, 'char', CHARACTERISTIC_IFACE, {
        'UUID': dbus.String(uuid, variant_level=1),
        'Service': dbus.ObjectPath(service_path, variant_level=1),
        'Value': _bytes(value),
        'Notifying': dbus.Boolean(False, variant_level=1),
        'Flags': dbus.Array(flags, signature='s', variant_level=1),
    }, [
        ('ReadValue', 'a{sv}', 'ay', _read_value),
        ('WriteValue', 'aya{sv}', '', _write_value),
        ('StartNotify', '', '', _start_notify),
        ('StopNotify', '', '', _stop_notify),
    ])


@dbus.service.method(MOCK_IFACE, in_signature='osay', out_signature='o')
def AddGattDescriptor(_self, characteristic_path, uuid, value):
    return _add(characteristic_path, 'desc', DESCRIPTOR_IFACE, {
        'UUID': dbus.String(uuid, variant_level=1),
        'Characteristic': dbus.ObjectPath(characteristic_path, variant_level=1),
        'Value': _bytes(value),
    }, [
        ('ReadValue', 'a{sv}', 'ay', _read_value),
        ('WriteValue', 'aya{sv}', '', _write_value),
    ])


@dbus.service.method(MOCK_IFACE, in_signature='oay', out_signature='')
def NotifyValue(_self, characteristic_path, value):
    '''Stores the value and, while notifications are on, sends it as BlueZ does.'''
    obj = mockobject.objects[characteristic_path]
    if obj.props[CHARACTERISTIC_IFACE]['Notifying']:
        _set(obj, CHARACTERISTIC_IFACE, {'Value': _bytes(value)})
    else:
        obj.props[CHARACTERISTIC_IFACE]['Value'] = _bytes(value)


@dbus.service.method(MOCK_IFACE, in_signature='oss', out_signature='')
def FailNextCall(_self, path, method, error_name):
    '''The next call of method on the object at path answers with the D-Bus error error_name.'''
    _main().gatt_failures[(path, method)] = error_name


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def DropLink(_self, device_path):
    '''The device's link is lost: its services are no longer resolved and it disconnects.'''
    _link_down(mockobject.objects[device_path])


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def RemoveGattObject(_self, path):
    '''The object vanishes from the bus, as when the device changes its services.'''
    main = _main()
    interfaces = list(mockobject.objects[path].props.keys())
    main.RemoveObject(path)
    main.EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas',
                    [dbus.ObjectPath(path), interfaces])
