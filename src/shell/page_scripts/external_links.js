// External links never navigate the window: a "_blank" http(s), mailto or tel link goes
// to the system's handler through the shell's open command, and a ctrl- or shift-click on
// any other external link goes to the opener. alert and confirm become native dialogs.
(function () {
  const internals = window.__QUILLMARK_INTERNALS__;
  if (!internals || window.__QUILLMARK_LINKS__) return;
  Object.defineProperty(window, '__QUILLMARK_LINKS__', { value: true });
  const external = /^(https?:\/\/|mailto:|tel:)/i;
  const anchorOf = (event) => {
    for (let node = event.target; node; node = node.parentElement) {
      if (node.tagName === 'A' && node.href) return node;
    }
    return null;
  };
  document.addEventListener('click', (event) => {
    const anchor = anchorOf(event);
    if (!anchor || !external.test(anchor.href)) return;
    if (anchor.target === '_blank') {
      event.preventDefault();
      internals.invoke('plugin:shell|open', { path: anchor.href }).catch(() => {});
    } else if (event.ctrlKey || event.shiftKey || event.metaKey) {
      event.preventDefault();
      internals.invoke('plugin:opener|open_url', { url: anchor.href }).catch(() => {});
    }
  }, true);
  window.alert = (message) => {
    internals.invoke('plugin:dialog|message', { message: String(message) }).catch(() => {});
  };
  window.confirm = (message) =>
    internals.invoke('plugin:dialog|confirm', { message: String(message) });
})();
