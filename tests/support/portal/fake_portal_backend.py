'''A desktop's portal backend, as the tests need it: RemoteDesktop and
GlobalShortcuts of org.freedesktop.impl.portal, with no dialog.

xdg-desktop-portal finds it through the .portal file that the test writes (under
XDG_DESKTOP_PORTAL_DIR, with XDG_CURRENT_DESKTOP naming it) and forwards the
program's portal calls here. Every call that matters is written as one line to
the file named by the "log" parameter, so that the test reads what the desktop
was asked, in order. Parameters (JSON, all optional):
  log             the file to append to
  start_response  the answer to RemoteDesktop.Start: 0 allowed, 1 the user refused
  devices         the device types the desktop offers and allows (1 keyboard, 2 pointer)
  version         the RemoteDesktop interface version (2 brings restore tokens)
A test presses a bound shortcut with ActivateShortcut(id) on the interface
org.korvana.test.FakePortal of the main object.
'''

import dbus

BUS_NAME = 'org.freedesktop.impl.portal.desktop.korvanatest'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.impl.portal.RemoteDesktop'
SYSTEM_BUS = False

SHORTCUTS_IFACE = 'org.freedesktop.impl.portal.GlobalShortcuts'
SESSION_IFACE = 'org.freedesktop.impl.portal.Session'
TEST_IFACE = 'org.korvana.test.FakePortal'


class Backend:
    '''The state behind the mock's methods (dbusmock runs each method's code with
    the object as "self"; the main object carries this as self.backend).'''

    def __init__(self, mock, parameters):
        self.mock = mock
        self.log_path = parameters.get('log', '')
        self.start_response = int(parameters.get('start_response', 0))
        self.devices = int(parameters.get('devices', 3))
        self.tokens = 0
        self.shortcut_session = ''
        self.shortcuts = []

    def write(self, line):
        if self.log_path:
            with open(self.log_path, 'a', encoding='utf-8') as log:
                log.write(line + '\n')

    def add_session(self, kind, path):
        self.mock.AddObject(path, SESSION_IFACE, {}, [
            ('Close', '', '', 'objects["%s"].backend.write("close %s")' % (MAIN_OBJ, kind)),
        ])

    # RemoteDesktop
    def create_remote_desktop(self, handle, session, app_id, options):
        self.add_session('remote-desktop', session)
        self.write('create-session remote-desktop')
        return (dbus.UInt32(0), dbus.Dictionary({'session_id': 'korvana-test'}, signature='sv'))

    def select_devices(self, handle, session, app_id, options):
        line = 'select-devices %d' % int(options.get('types', 0))
        if 'persist_mode' in options:
            line += ' persist %d' % int(options['persist_mode'])
        if 'restore_token' in options:
            line += ' token %s' % str(options['restore_token'])
        self.write(line)
        return (dbus.UInt32(0), dbus.Dictionary({}, signature='sv'))

    def start(self, handle, session, app_id, parent_window, options):
        self.write('start %d' % self.start_response)
        if self.start_response != 0:
            return (dbus.UInt32(self.start_response), dbus.Dictionary({}, signature='sv'))
        self.tokens += 1
        return (dbus.UInt32(0), dbus.Dictionary({
            'devices': dbus.UInt32(self.devices),
            'restore_token': 'token-%d' % self.tokens,
        }, signature='sv'))

    # GlobalShortcuts
    def create_shortcuts(self, handle, session, app_id, options):
        self.add_session('global-shortcuts', session)
        self.shortcut_session = str(session)
        self.write('create-session global-shortcuts %s' % app_id)
        return (dbus.UInt32(0), dbus.Dictionary({'session_id': 'korvana-shortcuts'},
                                                signature='sv'))

    def bind_shortcuts(self, handle, session, shortcuts, parent_window, options):
        bound = []
        for shortcut_id, details in shortcuts:
            trigger = str(details.get('preferred_trigger', ''))
            self.write('bind %s %s' % (shortcut_id, trigger if trigger else '-'))
            bound.append(dbus.Struct((shortcut_id, dbus.Dictionary({
                'description': details.get('description', ''),
                'trigger_description': trigger,
            }, signature='sv')), signature='sa{sv}'))
        self.shortcuts = bound
        return (dbus.UInt32(0), dbus.Dictionary({
            'shortcuts': dbus.Array(bound, signature='(sa{sv})')}, signature='sv'))

    def activate(self, shortcut_id):
        if not self.shortcut_session:
            return False
        session = dbus.ObjectPath(self.shortcut_session)
        for name in ('Activated', 'Deactivated'):
            self.mock.EmitSignal(SHORTCUTS_IFACE, name, 'osta{sv}',
                                 [session, shortcut_id, dbus.UInt64(0),
                                  dbus.Dictionary({}, signature='sv')])
        return True


def load(mock, parameters):
    mock.backend = Backend(mock, parameters)

    mock.AddProperties(MAIN_IFACE, {
        'AvailableDeviceTypes': dbus.UInt32(mock.backend.devices),
        'version': dbus.UInt32(int(parameters.get('version', 1))),
    })
    mock.AddProperties(SHORTCUTS_IFACE, {'version': dbus.UInt32(1)})

    log = 'self.backend.write'
    mock.AddMethods(MAIN_IFACE, [
        ('CreateSession', 'oosa{sv}', 'ua{sv}',
         'ret = self.backend.create_remote_desktop(*args)'),
        ('SelectDevices', 'oosa{sv}', 'ua{sv}', 'ret = self.backend.select_devices(*args)'),
        ('Start', 'oossa{sv}', 'ua{sv}', 'ret = self.backend.start(*args)'),
        ('NotifyPointerMotion', 'oa{sv}dd', '', log + '("motion %g %g" % (args[2], args[3]))'),
        ('NotifyPointerButton', 'oa{sv}iu', '', log + '("button %d %d" % (args[2], args[3]))'),
        ('NotifyPointerAxis', 'oa{sv}dd', '',
         log + '("axis %g %g%s" % (args[2], args[3], " finish" if args[1].get("finish") else ""))'),
        ('NotifyPointerAxisDiscrete', 'oa{sv}ui', '',
         log + '("axis-discrete %d %d" % (args[2], args[3]))'),
        ('NotifyKeyboardKeycode', 'oa{sv}iu', '', log + '("key %d %d" % (args[2], args[3]))'),
        ('NotifyKeyboardKeysym', 'oa{sv}iu', '', log + '("keysym %d %d" % (args[2], args[3]))'),
    ])
    mock.AddMethods(SHORTCUTS_IFACE, [
        ('CreateSession', 'oosa{sv}', 'ua{sv}', 'ret = self.backend.create_shortcuts(*args)'),
        ('BindShortcuts', 'ooa(sa{sv})sa{sv}', 'ua{sv}',
         'ret = self.backend.bind_shortcuts(*args)'),
        ('ListShortcuts', 'oo', 'ua{sv}',
         'ret = (dbus.UInt32(0), dbus.Dictionary({"shortcuts": dbus.Array(self.backend.shortcuts,'
         ' signature="(sa{sv})")}, signature="sv"))'),
    ])
    mock.AddMethods(TEST_IFACE, [
        ('ActivateShortcut', 's', 'b', 'ret = self.backend.activate(args[0])'),
    ])
