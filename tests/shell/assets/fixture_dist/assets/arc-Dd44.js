export const arc = () => 1;
