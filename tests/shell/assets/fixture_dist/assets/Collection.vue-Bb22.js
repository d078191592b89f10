export default { name: "Collection" };
