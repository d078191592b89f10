import { Outlet, type RouteObject } from "react-router";
import { LoginPage } from "@/pages/login-page";
import { NotFoundPage } from "@/pages/not-found-page";
import {
  AccountPage,
  CreateKnowledgeItemPage,
  DashboardPage,
  EditKnowledgeItemPage,
  SettingsPage,
  ViewKnowledgeItemPage,
} from "@/pages/route-pages";
import { ProtectedRoute } from "./protected-route";

export const routeTable: RouteObject[] = [
  { path: "/login", element: <LoginPage /> },
  {
    element: <ProtectedRoute />,
    children: [
      {
        path: "/",
        element: <Outlet />,
        children: [
          { index: true, element: <DashboardPage /> },
          {
            path: "items",
            element: <Outlet />,
            children: [
              { path: ":item-type?", element: <DashboardPage /> },
              { path: ":item-type/create", element: <CreateKnowledgeItemPage /> },
              { path: ":item-type/:id", element: <ViewKnowledgeItemPage /> },
              { path: ":item-type/:id/edit", element: <EditKnowledgeItemPage /> },
            ],
          },
        ],
      },
      { path: "/account", element: <AccountPage /> },
      { path: "/settings", element: <SettingsPage /> },
      { path: "*", element: <NotFoundPage /> },
    ],
  },
];
