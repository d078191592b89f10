import("./clone-Aa11.js");
console.log("fixture main chunk");
