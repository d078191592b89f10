// WebKit treats a document outside http(s) and file as cookie-averse: document.cookie of
// app://localhost reads empty and drops every write, whatever the cookie manager's policy.
// This page script gives the app origin a cookie jar of its own, kept in the origin's local
// storage (which the web view persists), so cookies the interface sets outlive a restart.
//
// Persistent cookies (Max-Age, else Expires) go to local storage; session cookies live in
// memory for the page's life. Path, Domain and the other attributes play no part: the
// origin has one document.
(() => {
  if (location.protocol !== 'app:') return;
  const storageKey = '__quillmark_cookies';
  const session = new Map();
  const stored = () => {
    try {
      const jar = JSON.parse(localStorage.getItem(storageKey) ?? '{}');
      return jar && typeof jar === 'object' ? jar : {};
    } catch {
      return {};
    }
  };
  const unexpired = (jar) => {
    const now = Date.now();
    for (const [name, cookie] of Object.entries(jar)) {
      if (!(cookie.expires > now)) delete jar[name];
    }
    return jar;
  };
  const expiryOf = (attributes) => {
    let expires;
    for (const attribute of attributes) {
      const at = attribute.indexOf('=');
      const key = (at < 0 ? attribute : attribute.slice(0, at)).trim().toLowerCase();
      const value = at < 0 ? '' : attribute.slice(at + 1).trim();
      if (key === 'max-age' && /^-?\d+$/.test(value)) return Date.now() + Number(value) * 1000;
      if (key === 'expires' && !Number.isNaN(Date.parse(value))) expires = Date.parse(value);
    }
    return expires;
  };
  Object.defineProperty(Document.prototype, 'cookie', {
    configurable: true,
    enumerable: true,
    get() {
      const all = new Map(session);
      for (const [name, cookie] of Object.entries(unexpired(stored()))) all.set(name, cookie.value);
      return [...all].map(([name, value]) => (name ? `${name}=${value}` : value)).join('; ');
    },
    set(text) {
      const [pair, ...attributes] = String(text).split(';');
      const at = pair.indexOf('=');
      const name = at < 0 ? '' : pair.slice(0, at).trim();
      const value = (at < 0 ? pair : pair.slice(at + 1)).trim();
      const expires = expiryOf(attributes);
      const jar = unexpired(stored());
      delete jar[name];
      session.delete(name);
      if (expires === undefined) session.set(name, value);
      else if (expires > Date.now()) jar[name] = { value, expires };
      try {
        localStorage.setItem(storageKey, JSON.stringify(jar));
      } catch {
        // Storage full or refused: the cookie is lost, as a browser's would be.
      }
    },
  });
})();
