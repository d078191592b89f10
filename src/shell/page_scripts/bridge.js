// The page side of the IPC bridge (shell/ipc/bridge_script.h): window.__QUILLMARK_INTERNALS__.
// Keep in step with envelope.h. The handler reference is taken once, before any page
// script could replace window.webkit. The key is only ever joined to the message with
// "+" on two strings, which no page script can hook, and lives outside every function
// that the page can reach (so invoke.toString() does not show it).
(function () {
  'use strict';
  if (window.__QUILLMARK_INTERNALS__) return;
  var key = '@CALL_KEY@';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.quillmark;
  if (!handler) return;
  var post = handler.postMessage.bind(handler);

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }
  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes.buffer;
  }
  function rawBytes(args) {
    if (args instanceof ArrayBuffer) return new Uint8Array(args);
    if (ArrayBuffer.isView(args)) return new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
    return null;
  }
  function headerObject(headers) {
    var out = {};
    if (!headers) return out;
    if (typeof headers.forEach === 'function' && !Array.isArray(headers)) {
      headers.forEach(function (value, name) { out[String(name)] = String(value); });
    } else if (Array.isArray(headers)) {
      headers.forEach(function (pair) { out[String(pair[0])] = String(pair[1]); });
    } else {
      Object.keys(headers).forEach(function (name) { out[name] = String(headers[name]); });
    }
    return out;
  }

  function invoke(cmd, args, options) {
    if (args === undefined) args = {};
    return new Promise(function (resolve, reject) {
      var text;
      try {
        var message = { cmd: String(cmd), headers: headerObject(options && options.headers) };
        var bytes = rawBytes(args);
        if (bytes) message.bytes = toBase64(bytes); else message.payload = args;
        text = JSON.stringify(message);
      } catch (error) {
        reject(String(error && error.message ? error.message : error));
        return;
      }
      post(key + text).then(function (reply) {
        var envelope;
        try { envelope = JSON.parse(reply); } catch (error) { reject('invalid IPC reply'); return; }
        if (!envelope.ok) reject(envelope.error);
        else if (typeof envelope.bytes === 'string') resolve(fromBase64(envelope.bytes));
        else resolve(envelope.value);
      }, function (error) {
        reject(String(error && error.message ? error.message : error));
      });
    });
  }

  Object.defineProperty(window, '__QUILLMARK_INTERNALS__', {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    enumerable: false,
    configurable: false
  });
})();
