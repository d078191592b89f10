// Times `call` inside the page: a warm-up, then `samples` samples of `batch` calls in a row
// (each awaited before the next starts). Returns each sample's time per call in
// milliseconds. A batch spreads the page clock's coarse steps over many calls.
async function roundTrips(call, samples, batch) {
  let n = 0;
  for (let i = 0; i < batch * 2; i++) await call(n++);
  const perCall = [];
  for (let s = 0; s < samples; s++) {
    const start = performance.now();
    for (let b = 0; b < batch; b++) await call(n++);
    perCall.push((performance.now() - start) / batch);
  }
  return perCall;
}
