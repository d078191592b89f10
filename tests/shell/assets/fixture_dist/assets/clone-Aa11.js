export const clone = (v) => structuredClone(v);
