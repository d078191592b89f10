// The global API object, window.__QUILLMARK__: the shell's modules for page scripts that
// prefer an object to raw IPC calls. Every call goes through the IPC bridge and so
// through the permission gate. The plugin properties are read-only.
(function () {
  if (window.__QUILLMARK__ || !window.__QUILLMARK_INTERNALS__) return;
  const invoke = (cmd, args, options) => window.__QUILLMARK_INTERNALS__.invoke(cmd, args, options);
  const plugin = (name) => (cmd, args, options) => invoke(`plugin:${name}|${cmd}`, args, options);
  const app = plugin('app');
  const event = plugin('event');
  const api = {
    core: { invoke },
    app: {
      getVersion: () => app('version'),
      getName: () => app('name'),
      getIdentifier: () => app('identifier'),
    },
    event: {
      listen: (name, handler) => event('listen', { event: name, handler }),
      unlisten: (name, eventId) => event('unlisten', { event: name, eventId }),
      emit: (name, payload) => event('emit', { event: name, payload }),
    },
    dpi: {}, image: {}, menu: {}, mocks: {}, path: {}, tray: {}, webview: {}, webviewWindow: {},
    window: {},
  };
  const define = (name, value) =>
    Object.defineProperty(api, name, { value: Object.freeze(value), enumerable: true });
  const clipboard = plugin('clipboard-manager');
  define('clipboardManager', { writeText: (text) => clipboard('write_text', { text }) });
  const dialog = plugin('dialog');
  define('dialog', {
    message: (message, options = {}) => dialog('message', { message, ...options }),
    ask: (message, options = {}) => dialog('ask', { message, ...options }),
    confirm: (message, options = {}) => dialog('confirm', { message, ...options }),
    open: (options = {}) => dialog('open', { options }),
    save: (options = {}) => dialog('save', { options }),
  });
  const fs = plugin('fs');
  define('fs', {
    readTextFile: async (path) => new TextDecoder().decode(await fs('read_text_file', { path })),
    readFile: async (path) => new Uint8Array(await fs('read_file', { path })),
    writeTextFile: (path, text, options = {}) =>
      fs('write_text_file', new TextEncoder().encode(text), {
        headers: { path: encodeURIComponent(path), options: JSON.stringify(options) },
      }),
    exists: (path) => fs('exists', { path }),
    readDir: (path) => fs('read_dir', { path }),
    mkdir: (path, options = {}) => fs('mkdir', { path, options }),
    remove: (path, options = {}) => fs('remove', { path, options }),
    rename: (oldPath, newPath) => fs('rename', { oldPath, newPath }),
    copyFile: (fromPath, toPath) => fs('copy_file', { fromPath, toPath }),
    stat: (path) => fs('stat', { path }),
    lstat: (path) => fs('lstat', { path }),
  });
  const log = plugin('log');
  define('log', Object.fromEntries(
    ['trace', 'debug', 'info', 'warn', 'error'].map((level, index) =>
      [level, (message) => log('log', { level: index + 1, message })])));
  const opener = plugin('opener');
  define('opener', { openUrl: (url) => opener('open_url', { url }) });
  const shell = plugin('shell');
  define('shell', { open: (path) => shell('open', { path }) });
  const store = plugin('store');
  define('store', {
    load: (path, options = {}) => store('load', { path, ...options }),
    get: (rid, key) => store('get', { rid, key }),
    set: (rid, key, value) => store('set', { rid, key, value }),
    delete: (rid, key) => store('delete', { rid, key }),
    save: (rid) => store('save', { rid }),
  });
  const updater = plugin('updater');
  define('updater', { check: (options = {}) => updater('check', options) });
  Object.defineProperty(window, '__QUILLMARK__', { value: Object.freeze(api), enumerable: false });
})();
